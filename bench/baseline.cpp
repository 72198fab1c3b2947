// Baselines every other figure is compared with: copying one layer, one XOR
// pass over it, and the same pass with the widest vectors (the layer floor).
// The main prints, after Google Benchmark's own table, each result as a ratio
// to the XOR pass and to the floor, so figures compare across machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"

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

// The loops the baselines time, each in a function of its own that starts on
// a 64-byte code line and that no benchmark inlines, so that the loop sits
// inside one line wherever the linker puts the rest of the program (a loop
// straddling two lines ran about 25 % slower). `objdump -d --no-show-raw-insn
// build/bin/zirvane-bench` shows each function's address and its loop.
#define ZIRVANE_BASELINE_LOOP __attribute__((noinline, aligned(64)))

// With the default build's vectors (SSE2), as most of the operations' loops
// run on a processor without wider ones.
ZIRVANE_BASELINE_LOOP void XorLayer(zirvane::Layer& layer)
{
    for (std::uint32_t& p : layer)
        p ^= 0xFFFFFF;
}

// The same with the widest vectors the processor has: the cheapest a pass
// over a layer can be here.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
ZIRVANE_BASELINE_LOOP __attribute__((target("avx512f"))) void XorLayer512(zirvane::Layer& layer)
{
    for (std::uint32_t& p : layer)
        p ^= 0xFFFFFF;
}

ZIRVANE_BASELINE_LOOP __attribute__((target("avx2"))) void XorLayer256(zirvane::Layer& layer)
{
    for (std::uint32_t& p : layer)
        p ^= 0xFFFFFF;
}

auto WidestXorLayer()
{
    if (__builtin_cpu_supports("avx512f"))
        return XorLayer512;
    return __builtin_cpu_supports("avx2") ? XorLayer256 : XorLayer;
}
#else
auto WidestXorLayer() { return XorLayer; }
#endif

// One XOR pass over a layer of an engine, whose buffers start on a cache line.
void BM_XorPass(benchmark::State& state)
{
    zirvane::Engine e;
    for (auto _ : state) {
        XorLayer(e.pixels(0));
        benchmark::DoNotOptimize(e.pixels(0).data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_XorPass);

void BM_LayerFloor(benchmark::State& state)
{
    zirvane::Engine e;
    const auto xorLayer = WidestXorLayer();
    for (auto _ : state) {
        xorLayer(e.pixels(0));
        benchmark::DoNotOptimize(e.pixels(0).data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LayerFloor);

// Keeps each benchmark's time per iteration (the median when repetitions are
// asked for) and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    static double Seconds(const Run& run)
    {
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && !medians_.count(name))
                times_[name] = Seconds(run);
            if (median) {
                times_[name] = Seconds(run);
                medians_[name] = true;
            }
            if (!order_.empty() && order_.back() == name)
                continue;
            if (std::find(order_.begin(), order_.end(), name) == order_.end())
                order_.push_back(name);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto xor_pass = times_.find("BM_XorPass");
        if (xor_pass == times_.end() || xor_pass->second <= 0)
            return;
        // Beside it, the ratio to the layer floor when that ran too.
        const auto floor = times_.find("BM_LayerFloor");
        const bool withFloor = floor != times_.end() && floor->second > 0;
        std::printf("\n%-60s %12s%s\n", "Benchmark", "x XOR pass", withFloor ? "  x layer floor" : "");
        for (const std::string& name : order_) {
            std::printf("%-60s %12.2f", name.c_str(), times_[name] / xor_pass->second);
            if (withFloor)
                std::printf(" %15.2f", times_[name] / floor->second);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, bool> medians_;
    std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
