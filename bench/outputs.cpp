// The DDS export of one layer with its whole mip chain, per format: the
// filtering of nine levels and the block compression of each. The layer is
// fractal plasma in every channel, detail at every scale as in a finished
// texture, with layer 1's luma as alpha for BC3.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/formats/channel_pack.h"
#include "engine/formats/dds.h"
#include "engine/formats/normal_map.h"
#include "generators/generators.h"

namespace {

using namespace zirvane;

const Engine& PlasmaLayers()
{
    static const std::unique_ptr<Engine> engine = [] {
        auto e = std::make_unique<Engine>();
        for (int channel = 0; channel < 3; ++channel) {
            GenerateFractalPlasma(*e, 0, channel, 0x12, 0x34, 0x56, channel);
            GenerateFractalPlasma(*e, 1, channel, 0x65, 0x43, 0x21, channel);
        }
        return e;
    }();
    return *engine;
}

RgbaImage ImageFor(DdsEncoding format)
{
    const Engine& e = PlasmaLayers();
    if (format == DdsEncoding::Bc5)
        return RgbaOfLayer(NormalMap(e.pixels(0), {}));
    std::optional<LayerChannel> alpha;
    if (format == DdsEncoding::Bc3 || format == DdsEncoding::Rgba8)
        alpha = LayerChannel{1, PixelChannel::Luma};
    return PackChannels(e, {{0, PixelChannel::Red}, {0, PixelChannel::Green}, {0, PixelChannel::Blue}, alpha});
}

void BM_DdsChain(benchmark::State& state, DdsEncoding format, bool srgb)
{
    const RgbaImage image = ImageFor(format);
    for (auto _ : state) {
        auto bytes = DdsBytes(image, format, srgb);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_MipChain(benchmark::State& state, MipFiltering filtering)
{
    const RgbaImage image = ImageFor(DdsEncoding::Rgba8);
    for (auto _ : state) {
        auto chain = MipChain(image, filtering);
        benchmark::DoNotOptimize(chain.data());
    }
}

BENCHMARK_CAPTURE(BM_DdsChain, Bc1, DdsEncoding::Bc1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DdsChain, Bc1Srgb, DdsEncoding::Bc1, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DdsChain, Bc3, DdsEncoding::Bc3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DdsChain, Bc4, DdsEncoding::Bc4, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DdsChain, Bc5, DdsEncoding::Bc5, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DdsChain, Rgba8, DdsEncoding::Rgba8, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipChain, StoredValues, MipFiltering::StoredValues)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MipChain, LinearLight, MipFiltering::LinearLight)->Unit(benchmark::kMillisecond);

}  // namespace
