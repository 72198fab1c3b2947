// The layer operations at their page defaults. Their cost does not depend on
// their settings, so the defaults are also their heaviest case; mix by map,
// shade and the replay-only difference emboss add a run at other settings.
#include <benchmark/benchmark.h>

#include <functional>

#include "layerops/layerops.h"

namespace {

using zirvane::Engine;

void FillLayers(Engine& e)
{
    std::uint32_t state = 12345;
    for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
        for (std::uint32_t& p : e.pixels(layer)) {
            state = state * 1664525u + 1013904223u;
            p = state >> 8;
        }
}

void RunOperation(benchmark::State& state, const std::function<void(Engine&)>& operation)
{
    Engine e;
    FillLayers(e);
    e.RecordingEnabled = false;
    for (auto _ : state) {
        operation(e);
        benchmark::DoNotOptimize(e.pixels(0).data());
        benchmark::ClobberMemory();
    }
}

void BM_MixLayers(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::MixLayers(e, 0, 1, 255 - 128); }); }
void BM_MixLayersByMap(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::MixLayersByMap(e, 0, 2, 1, 0); }); }
void BM_MixLayersByMapSelf(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::MixLayersByMap(e, 0, 0, 0, 2); }); }
void BM_CopyChannel(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::CopyChannel(e, 0, 0, 2, 0); }); }
void BM_ExchangeChannels(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::ExchangeChannels(e, 0, 0, 2, 0); }); }
void BM_MultiplyLayers(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::MultiplyLayers(e, 0, 0); }); }
void BM_AddLayers(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::AddLayers(e, 0, 1); }); }
void BM_MaxLayers(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::MaxLayers(e, 0, 2); }); }
void BM_ShadeLayer(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::ShadeLayer(e, 0, 0, 0); }); }
void BM_ShadeLayerOther(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::ShadeLayer(e, 0, 3, 2); }); }
void BM_ChannelToGrey(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::ChannelToGrey(e, 0, 1); }); }
void BM_DifferenceEmboss(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::DifferenceEmboss(e, 0, 1); }); }
void BM_DifferenceEmbossFar(benchmark::State& s) { RunOperation(s, [](Engine& e) { zirvane::DifferenceEmboss(e, 0, 255); }); }

BENCHMARK(BM_MixLayers);
BENCHMARK(BM_MixLayersByMap);
BENCHMARK(BM_MixLayersByMapSelf);
BENCHMARK(BM_CopyChannel);
BENCHMARK(BM_ExchangeChannels);
BENCHMARK(BM_MultiplyLayers);
BENCHMARK(BM_AddLayers);
BENCHMARK(BM_MaxLayers);
BENCHMARK(BM_ShadeLayer);
BENCHMARK(BM_ShadeLayerOther);
BENCHMARK(BM_ChannelToGrey);
BENCHMARK(BM_DifferenceEmboss);
BENCHMARK(BM_DifferenceEmbossFar);

}  // namespace
