// The distortion and relief kernels at side N on one thread, beside the
// operation at 256 on one thread (Arg 256): time per pixel is the figure to
// compare (the goal: at most 2x at 1024 and 3x at 4096).
#include <benchmark/benchmark.h>

#include <functional>

#include "colour/colour.h"
#include "colour/colour_at.h"
#include "distort/distort.h"
#include "distort/distort_at.h"
#include "engine/core/kept_tables.h"
#include "engine/core/workers.h"
#include "layerops/layerops.h"
#include "layerops/layerops_at.h"

namespace {

using namespace zirvane;

std::uint32_t Varied(std::size_t i, int layer)
{
    return (std::uint32_t(i) * 2654435761u + std::uint32_t(layer) * 40503u) & 0xFFFFFF;
}

// Arg 256 runs `at256` on an engine, any other Arg `atN` on layers at that
// side; the workers are held off, and pixels per second are reported.
void RunAt(benchmark::State& state, const std::function<void(Engine&)>& at256,
           const std::function<void(LayersAt&)>& atN)
{
    const int side = int(state.range(0));
    const int savedLimit = WorkerLimit();
    SetWorkerLimit(0);
    if (side == kSide) {
        Engine e;
        for (int layer = 0; layer < kLayerCount; ++layer)
            for (int i = 0; i < kPixels; ++i)
                e.pixels(layer)[i] = Varied(std::size_t(i), layer);
        e.RecordingEnabled = false;
        for (auto _ : state) {
            at256(e);
            benchmark::DoNotOptimize(e.pixels(0).data());
            benchmark::ClobberMemory();
        }
    } else {
        LayersAt t(side);
        for (int layer = 0; layer < kLayerCount; ++layer)
            for (std::size_t i = 0; i < t.count(); ++i)
                t.pixels(layer)[i] = Varied(i, layer);
        for (auto _ : state) {
            atN(t);
            benchmark::DoNotOptimize(t.pixels(0));
            benchmark::ClobberMemory();
        }
    }
    SetWorkerLimit(savedLimit);
    state.SetItemsProcessed(state.iterations() * std::int64_t(side) * side);
}

void BM_SineDistortAt(benchmark::State& s)
{
    RunAt(s, [](Engine& e) { SineDistort(e, 0, 10, 10, 255, 255, 255, 255); },
          [](LayersAt& t) { SineDistortLayerAt(t, 0, 10, 10, 255, 255, 255, 255); });
}
void BM_TwirlAt(benchmark::State& s)
{
    RunAt(
        s,
        [](Engine& e) {
            ForgetKeptTables();  // the first twirl of its amount, as at N
            TwirlLayer(e, 0, 0);
        },
        [](LayersAt& t) { TwirlLayerAt(t, 0, 0); });
}
void BM_OffsetAt(benchmark::State& s)
{
    RunAt(s, [](Engine& e) { OffsetLayer(e, 0, 131, 77); }, [](LayersAt& t) { OffsetLayerAt(t, 0, 131, 77); });
}
void BM_MapDistortAt(benchmark::State& s)
{
    RunAt(s, [](Engine& e) { MapDistort(e, 0, 1, 0, 255, 2, 1, 255); },
          [](LayersAt& t) { MapDistortLayerAt(t, 0, 1, 0, 255, 2, 1, 255); });
}
void BM_EmbossAt(benchmark::State& s)
{
    RunAt(s, [](Engine& e) { EmbossLayer(e, 0); }, [](LayersAt& t) { EmbossLayerAt(t, 0); });
}
void BM_DifferenceEmbossAt(benchmark::State& s)
{
    RunAt(s, [](Engine& e) { DifferenceEmboss(e, 0, 255); }, [](LayersAt& t) { DifferenceEmbossLayerAt(t, 0, 255); });
}

#define ZIRVANE_AT_SIDES(name) BENCHMARK(name)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)
ZIRVANE_AT_SIDES(BM_SineDistortAt);
ZIRVANE_AT_SIDES(BM_TwirlAt);
ZIRVANE_AT_SIDES(BM_OffsetAt);
ZIRVANE_AT_SIDES(BM_MapDistortAt);
ZIRVANE_AT_SIDES(BM_EmbossAt);
ZIRVANE_AT_SIDES(BM_DifferenceEmbossAt);

}  // namespace
