// The correctly rounded functions beside this machine's C library and LLVM's
// correctly rounded C library (the speed anchor), on the arguments twirl and
// plasma form: one call at a time and a row of 256 at a time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/exact_maths.h"

#if defined(ZIRVANE_LLVM_LIBC_NAMESPACE)
namespace ZIRVANE_LLVM_LIBC_NAMESPACE {
double sin(double);
double cos(double);
double atan2(double, double);
}  // namespace ZIRVANE_LLVM_LIBC_NAMESPACE
namespace llvm = ZIRVANE_LLVM_LIBC_NAMESPACE;
#endif

namespace {

namespace maths = zirvane::maths;

// Twirl's sample angles lie in [-3 pi, 3 pi], held in single precision.
std::vector<double> Angles()
{
    std::vector<double> x(256);
    for (int i = 0; i < 256; ++i)
        x[i] = double(float((i * 97 % 256) * 0.0736 - 9.42));
    return x;
}

template <class F>
void PerArgument(benchmark::State& state, F f)
{
    const std::vector<double> x = Angles();
    for (auto _ : state)
        for (double v : x)
            benchmark::DoNotOptimize(f(v));
    state.SetItemsProcessed(state.iterations() * 256);
}

void BM_MathsSin(benchmark::State& s) { PerArgument(s, [](double x) { return maths::Sin(x); }); }
void BM_LibmSin(benchmark::State& s) { PerArgument(s, [](double x) { return std::sin(x); }); }
void BM_MathsSinCos(benchmark::State& s)
{
    PerArgument(s, [](double x) {
        double a, b;
        maths::SinCos(x, a, b);
        return a + b;
    });
}
void BM_LibmSinCos(benchmark::State& s) { PerArgument(s, [](double x) { return std::sin(x) + std::cos(x); }); }
void BM_MathsAtan2(benchmark::State& s) { PerArgument(s, [](double x) { return maths::Atan2(x, 100.5); }); }
void BM_LibmAtan2(benchmark::State& s) { PerArgument(s, [](double x) { return std::atan2(x, 100.5); }); }

void BM_MathsSinCosRow(benchmark::State& state)
{
    const std::vector<double> x = Angles();
    std::vector<double> s(256), c(256);
    for (auto _ : state) {
        maths::SinCosRow(x.data(), 256, s.data(), c.data());
        benchmark::DoNotOptimize(s.data());
        benchmark::DoNotOptimize(c.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

BENCHMARK(BM_MathsSin);
BENCHMARK(BM_LibmSin);
BENCHMARK(BM_MathsSinCos);
BENCHMARK(BM_LibmSinCos);
BENCHMARK(BM_MathsSinCosRow);
BENCHMARK(BM_MathsAtan2);
BENCHMARK(BM_LibmAtan2);

#if defined(ZIRVANE_LLVM_LIBC_NAMESPACE)
void BM_LlvmSin(benchmark::State& s) { PerArgument(s, [](double x) { return llvm::sin(x); }); }
void BM_LlvmSinCos(benchmark::State& s) { PerArgument(s, [](double x) { return llvm::sin(x) + llvm::cos(x); }); }
void BM_LlvmAtan2(benchmark::State& s) { PerArgument(s, [](double x) { return llvm::atan2(x, 100.5); }); }
BENCHMARK(BM_LlvmSin);
BENCHMARK(BM_LlvmSinCos);
BENCHMARK(BM_LlvmAtan2);
#endif

}  // namespace
