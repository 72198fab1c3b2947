// The colour operations at their page defaults and at their heaviest
// settings. Most cost the same whatever their settings (their settings only
// fill a table); HSV is the exception and runs over a layer with no two
// neighbouring pixels alike, so no result is reused.
#include <benchmark/benchmark.h>

#include <functional>

#include "colour/colour.h"

namespace {

using zirvane::Engine;

void FillColourLayers(Engine& e)
{
    std::uint32_t state = 987654321;
    for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
        for (std::uint32_t& p : e.pixels(layer)) {
            state = state * 1664525u + 1013904223u;
            p = state >> 8;
        }
}

void RunColourOperation(benchmark::State& state, const std::function<void(Engine&)>& operation)
{
    Engine e;
    FillColourLayers(e);
    e.RecordingEnabled = false;
    for (auto _ : state) {
        operation(e);
        benchmark::DoNotOptimize(e.pixels(0).data());
        benchmark::ClobberMemory();
    }
}

using namespace zirvane;

void BM_InvertLayer(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { InvertLayer(e, 0); }); }
void BM_ContrastLayer(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { ContrastLayer(e, 0, 0); }); }
void BM_ContrastLayerStrong(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { ContrastLayer(e, 0, 200); }); }
void BM_BrightnessLayer(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { BrightnessLayer(e, 0, 128); }); }
void BM_BrightnessLayerDark(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { BrightnessLayer(e, 0, 40); }); }
void BM_ScaleChannel(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { ScaleChannel(e, 0, 0, 0, 255); }); }
void BM_ScaleChannelInverted(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { ScaleChannel(e, 0, 2, 255, 0); }); }
void BM_SineColour(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { SineColour(e, 0, 0, 1); }); }
void BM_SineColour100(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { SineColour(e, 0, 1, 100); }); }
void BM_HsvAdjust(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { HsvAdjust(e, 0, 0, 0); }); }
void BM_HsvAdjustHueAndSaturation(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { HsvAdjust(e, 0, 200, 100); }); }
void BM_ColorizeLayer(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { ColorizeLayer(e, 0, 0, 0, 255, 0, 255, 0, 255); }); }
void BM_ColorizeLayerInverted(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { ColorizeLayer(e, 0, 2, 255, 3, 17, 200, 90, 90); }); }
void BM_EmbossLayer(benchmark::State& s) { RunColourOperation(s, [](Engine& e) { EmbossLayer(e, 0); }); }

BENCHMARK(BM_InvertLayer);
BENCHMARK(BM_ContrastLayer);
BENCHMARK(BM_ContrastLayerStrong);
BENCHMARK(BM_BrightnessLayer);
BENCHMARK(BM_BrightnessLayerDark);
BENCHMARK(BM_ScaleChannel);
BENCHMARK(BM_ScaleChannelInverted);
BENCHMARK(BM_SineColour);
BENCHMARK(BM_SineColour100);
BENCHMARK(BM_HsvAdjust);
BENCHMARK(BM_HsvAdjustHueAndSaturation);
BENCHMARK(BM_ColorizeLayer);
BENCHMARK(BM_ColorizeLayerInverted);
BENCHMARK(BM_EmbossLayer);

}  // namespace
