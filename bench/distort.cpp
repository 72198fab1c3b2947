// Distortions and blurs at their page defaults and at their heaviest settings.
#include <benchmark/benchmark.h>

#include <functional>

#include "distort/distort.h"
#include "engine/core/engine.h"
#include "engine/core/kept_tables.h"

namespace {

using zirvane::Engine;

// Runs `op` on a layer of varied pixels with recording off, so the list never fills.
void RunOn(benchmark::State& state, const std::function<void(Engine&)>& op)
{
    Engine e;
    for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
        for (int i = 0; i < zirvane::kPixels; ++i)
            e.pixels(layer)[i] = (std::uint32_t(i) * 2654435761u + std::uint32_t(layer) * 40503u) & 0xFFFFFF;
    e.RecordingEnabled = false;
    for (auto _ : state) {
        op(e);
        benchmark::DoNotOptimize(e.pixels(0).data());
        benchmark::ClobberMemory();
    }
}

void BM_SineDistortDefault(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::SineDistort(e, 0, 1, 1, 0, 0, 0, 0); }); }
void BM_SineDistortHeavy(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::SineDistort(e, 0, 10, 10, 255, 255, 255, 255); }); }
// Each the first twirl of its amount, which works out its sample positions;
// then one of an amount it kept.
void BM_TwirlDefault(benchmark::State& s)
{
    RunOn(s, [](Engine& e) {
        zirvane::ForgetKeptTables();
        zirvane::TwirlLayer(e, 0, 128);
    });
}
void BM_TwirlHeavy(benchmark::State& s)
{
    RunOn(s, [](Engine& e) {
        zirvane::ForgetKeptTables();
        zirvane::TwirlLayer(e, 0, 0);
    });
}
void BM_TwirlAgain(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::TwirlLayer(e, 0, 128); }); }
void BM_OffsetDefault(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::OffsetLayer(e, 0, 0, 0); }); }
void BM_OffsetHeavy(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::OffsetLayer(e, 0, 131, 77); }); }
void BM_MapDistortDefault(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::MapDistort(e, 0, 0, 0, 0, 0, 0, 0); }); }
void BM_MapDistortHeavy(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::MapDistort(e, 0, 1, 0, 255, 2, 1, 255); }); }
// The page's smallest amount that does anything, one pass; and 255 passes.
void BM_BlurOnePass(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::BlurLayer(e, 0, 1); }); }
void BM_BlurHeavy(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::BlurLayer(e, 0, 255); }); }
void BM_DirectionBlurDefault(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::DirectionBlur(e, 0, 2, 0, 10); }); }
void BM_DirectionBlurHeavy(benchmark::State& s) { RunOn(s, [](Engine& e) { zirvane::DirectionBlur(e, 0, 2, 0, 50); }); }

BENCHMARK(BM_SineDistortDefault);
BENCHMARK(BM_SineDistortHeavy);
BENCHMARK(BM_TwirlDefault);
BENCHMARK(BM_TwirlHeavy);
BENCHMARK(BM_TwirlAgain);
BENCHMARK(BM_OffsetDefault);
BENCHMARK(BM_OffsetHeavy);
BENCHMARK(BM_MapDistortDefault);
BENCHMARK(BM_MapDistortHeavy);
BENCHMARK(BM_BlurOnePass);
BENCHMARK(BM_BlurHeavy);
BENCHMARK(BM_DirectionBlurDefault);
BENCHMARK(BM_DirectionBlurHeavy);

}  // namespace
