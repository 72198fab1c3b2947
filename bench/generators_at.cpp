// The generators rendered at side N, single-threaded, at the settings of
// the 256 benchmarks (BM_Generator): per_pixel is the time per pixel, to be
// set against BM_Generator's time over 65,536 pixels.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "generators/generators_at.h"

namespace {

using zirvane::LayersAt;

template <typename Run>
void Render(benchmark::State& state, Run run)
{
    const int side = int(state.range(0));
    LayersAt t(side);
    for (auto _ : state) {
        run(t);
        benchmark::DoNotOptimize(t.pixels(0));
        benchmark::ClobberMemory();
    }
    state.counters["per_pixel"] = benchmark::Counter(double(side) * side,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_PlasmaAt(benchmark::State& state, int channel, int xCount, int yCount, int xShift, int yShift)
{
    Render(state, [&](LayersAt& t) { zirvane::GeneratePlasmaAt(t, 0, channel, xCount, yCount, xShift, yShift); });
}
void BM_SubplasmaAt(benchmark::State& state, int channel, int blockSize)
{
    Render(state, [&](LayersAt& t) { zirvane::GenerateSubplasmaAt(t, 0, channel, blockSize, 1, 2, 3, 4); });
}
void BM_FractalPlasmaAt(benchmark::State& state)
{
    Render(state, [](LayersAt& t) { zirvane::GenerateFractalPlasmaAt(t, 0, 0, 0, 0, 0, 0); });
}
void BM_CellsAt(benchmark::State& state, int count, int strength, int seed)
{
    Render(state, [&](LayersAt& t) { zirvane::GenerateCellsAt(t, 0, 0, count, strength, seed, seed * 2, seed * 3, seed * 4); });
}
void BM_EnvmapAt(benchmark::State& state, int type, int channel, int size)
{
    Render(state, [&](LayersAt& t) { zirvane::GenerateEnvmapAt(t, 0, type, channel, size); });
}
void BM_PictureAt(benchmark::State& state)
{
    std::vector<std::uint8_t> picture(zirvane::kPictureBytes);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = std::uint8_t(i * 2654435761u >> 24);
    Render(state, [&](LayersAt& t) { zirvane::GeneratePictureAt(t, 0, picture.data(), 0x102030u, 0xA0B0C7u); });
}

#define ZIRVANE_AT_SIDES Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond)
// clang-format off
BENCHMARK_CAPTURE(BM_PlasmaAt, Defaults, 0, 1, 1, 0, 0)->ZIRVANE_AT_SIDES;
BENCHMARK_CAPTURE(BM_PlasmaAt, Heaviest, 2, 10, 10, 255, 255)->ZIRVANE_AT_SIDES;
BENCHMARK_CAPTURE(BM_SubplasmaAt, Defaults, 0, 32)->ZIRVANE_AT_SIDES;
BENCHMARK_CAPTURE(BM_SubplasmaAt, Heaviest, 1, 4)->ZIRVANE_AT_SIDES;
BENCHMARK(BM_FractalPlasmaAt)->ZIRVANE_AT_SIDES;
BENCHMARK_CAPTURE(BM_CellsAt, Defaults, 14, 100, 0)->ZIRVANE_AT_SIDES;
BENCHMARK_CAPTURE(BM_CellsAt, PageMaximum, 100, 255, 1)->ZIRVANE_AT_SIDES;
BENCHMARK_CAPTURE(BM_CellsAt, Heaviest, 255, 255, 1)->ZIRVANE_AT_SIDES;
BENCHMARK_CAPTURE(BM_CellsAt, HeaviestWideCones, 255, 30, 1)->ZIRVANE_AT_SIDES;
BENCHMARK_CAPTURE(BM_EnvmapAt, Defaults, 0, 0, 0)->ZIRVANE_AT_SIDES;
BENCHMARK_CAPTURE(BM_EnvmapAt, Heaviest, 1, 1, 255)->ZIRVANE_AT_SIDES;
BENCHMARK(BM_PictureAt)->ZIRVANE_AT_SIDES;
// clang-format on

}  // namespace
