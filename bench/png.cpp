// PNG compression choices, measured on real layers: the four layers of every
// example texture and of the 255-record fixture, each iteration encoding them
// all. Each choice's counters give the time per image, the average file size
// and that size against the best setting's (libpng's defaults), so a choice
// is picked by both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/png.h"
#include "engine/formats/texture_file.h"

namespace {

namespace fs = std::filesystem;
using zirvane::PngSettings;

const std::vector<zirvane::Layer>& Layers()
{
    static const std::vector<zirvane::Layer> layers = [] {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(std::string(ZIRVANE_SOURCE_DIR) + "/examples/textures"))
            if (entry.path().extension() == ".pxw")
                files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        files.push_back(std::string(ZIRVANE_SOURCE_DIR) + "/tests/data/mixed_255.pxw");
        std::vector<zirvane::Layer> all;
        for (const std::string& file : files) {
            const auto e = std::make_unique<zirvane::Engine>();
            if (zirvane::LoadTextureFile(*e, file).ok)
                for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
                    all.push_back(e->pixels(layer));
        }
        return all;
    }();
    return layers;
}

double AverageBytes(const PngSettings& settings)
{
    double total = 0;
    for (const zirvane::Layer& layer : Layers())
        total += double(zirvane::PngBytes(layer, settings).size());
    return total / double(Layers().size());
}

void BM_PngEncode(benchmark::State& state, PngSettings settings)
{
    const auto& layers = Layers();
    if (layers.empty()) {
        state.SkipWithError("no example textures load");
        return;
    }
    for (auto _ : state)
        for (const zirvane::Layer& layer : layers)
            benchmark::DoNotOptimize(zirvane::PngBytes(layer, settings).data());
    // Seconds per image, shown in the counter's own unit (m for milliseconds).
    state.counters["per_image"] = benchmark::Counter(
        double(layers.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const double bytes = AverageBytes(settings);
    state.counters["bytes"] = bytes;
    state.counters["x_best_bytes"] = bytes / AverageBytes(PngSettings::Best());
}

using namespace zirvane;
// clang-format off
BENCHMARK_CAPTURE(BM_PngEncode, Best_6_all, PngSettings::Best())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, Fast_2_up, PngSettings::Fast())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 9_all, PngSettings{9, kPngFilterAll})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 4_all, PngSettings{4, kPngFilterAll})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 3_all, PngSettings{3, kPngFilterAll})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 3_up, PngSettings{3, kPngFilterUp})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 2_all, PngSettings{2, kPngFilterAll})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 2_sub_up, PngSettings{2, kPngFilterSub | kPngFilterUp})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 2_paeth, PngSettings{2, kPngFilterPaeth})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 1_all, PngSettings{1, kPngFilterAll})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 1_up, PngSettings{1, kPngFilterUp})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 1_paeth, PngSettings{1, kPngFilterPaeth})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 1_sub, PngSettings{1, kPngFilterSub})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PngEncode, 1_none, PngSettings{1, kPngFilterNone})->Unit(benchmark::kMillisecond);
// clang-format on

}  // namespace
