// Baselines every other figure is compared with: copying one layer and one
// XOR pass over it.
#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace {

void BM_CopyLayer(benchmark::State& state)
{
    zirvane::Engine e;
    for (auto _ : state) {
        e.pixels(1) = e.pixels(0);
        benchmark::DoNotOptimize(e.pixels(1).data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyLayer);

void BM_XorPass(benchmark::State& state)
{
    zirvane::Engine e;
    for (auto _ : state) {
        for (std::uint32_t& p : e.pixels(0))
            p ^= 0xFFFFFF;
        benchmark::DoNotOptimize(e.pixels(0).data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_XorPass);

}  // namespace

BENCHMARK_MAIN();
