// Blur and direction blur at 256, 1024 and 4096 on one thread: the goal is a
// time per pixel at 1024 within 2 x, at 4096 within 3 x, of that at 256, at
// every pass count (items per second here are pixels per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

#include "distort/distort_at.h"
#include "engine/core/workers.h"

namespace {

using zirvane::LayersAt;

void RunAt(benchmark::State& state, const std::function<void(LayersAt&)>& op)
{
    const int side = int(state.range(0));
    LayersAt t(side);
    for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
        for (std::size_t i = 0; i < t.count(); ++i)
            t.pixels(layer)[i] = (std::uint32_t(i) * 2654435761u + std::uint32_t(layer) * 40503u) & 0xFFFFFF;
    const zirvane::CallingThreadOnly oneThread;
    for (auto _ : state) {
        op(t);
        benchmark::DoNotOptimize(t.pixels(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(t.count()));
}

void BM_BlurAt(benchmark::State& s)
{
    const int passes = int(s.range(1));
    RunAt(s, [passes](LayersAt& t) { zirvane::BlurLayerAt(t, 0, passes); });
}
void BM_DirectionBlurAt(benchmark::State& s)
{
    const int distance = int(s.range(1));
    RunAt(s, [distance](LayersAt& t) { zirvane::DirectionBlurLayerAt(t, 0, 2, 0, distance); });
}

BENCHMARK(BM_BlurAt)->ArgsProduct({{256, 1024, 4096}, {1, 10, 255}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectionBlurAt)->ArgsProduct({{256, 1024, 4096}, {10, 50, 255}})->Unit(benchmark::kMillisecond);

}  // namespace
