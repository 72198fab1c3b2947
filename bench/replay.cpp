// Whole-texture figures: loading the 255-record fixture (a full replay) and
// undoing its last record.
#include <benchmark/benchmark.h>

#include "engine/formats/texture_file.h"
#include "engine/undo/reset_and_undo.h"
#include "fixture.h"

namespace {

using zirvane::bench::Mixed255;

void BM_LoadMixed255(benchmark::State& state)
{
    zirvane::Engine e;
    for (auto _ : state) {
        if (!zirvane::LoadTextureBytes(e, Mixed255()).ok)
            state.SkipWithError("the fixture does not load");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadMixed255)->Unit(benchmark::kMillisecond);

void BM_UndoMixed255(benchmark::State& state)
{
    zirvane::Engine e;
    for (auto _ : state) {
        state.PauseTiming();
        zirvane::LoadTextureBytes(e, Mixed255());
        state.ResumeTiming();
        zirvane::UndoLast(e);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_UndoMixed255)->Unit(benchmark::kMillisecond);

}  // namespace
