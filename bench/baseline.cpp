// Baselines every other figure is compared with: copying one layer and one
// XOR pass over it. The main prints, after Google Benchmark's own table, each
// result as a ratio to the XOR pass, so figures compare across machines.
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
        std::printf("\n%-60s %12s\n", "Benchmark", "x XOR pass");
        for (const std::string& name : order_)
            std::printf("%-60s %12.2f\n", name.c_str(), times_[name] / xor_pass->second);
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
