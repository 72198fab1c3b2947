// Editing a step of the 255-record fixture through the editor the window
// uses: one parameter byte of step k changed and every later step rebuilt
// (BM_EditStep/k, k = 1 for the first record), step k deleted or moved one up,
// and the steps' pictures. Each compares with BM_LoadMixed255, a full load.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/edit/texture_editor.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"
#include "fixture.h"

namespace {

using namespace zirvane;

// The fixture loaded into an engine with an editor, as the window holds it.
struct Session {
    Session() { LoadTextureBytes(e, bench::Mixed255()); }
    Engine e;
    TextureEditor editor{e};
};

using bench::WithOneByteChanged;

void BM_EditStep(benchmark::State& state)
{
    Session s;
    const int k = int(state.range(0)) - 1;
    const RecordList original = RecordList::Of(s.e);
    RecordList changed = original;
    changed.replace(k, WithOneByteChanged(original, k));
    bool back = false;
    for (auto _ : state) {
        RecordList list = RecordList::Of(s.e);
        list.replace(k, (back ? original : changed).record(k));
        s.editor.SetList(list);
        back = !back;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditStep)->Arg(1)->Arg(250)->Arg(255)->Unit(benchmark::kMillisecond);

// Deletes step k; the step is put back untimed.
void BM_DeleteStep(benchmark::State& state)
{
    Session s;
    const int k = int(state.range(0)) - 1;
    const RecordList original = RecordList::Of(s.e);
    for (auto _ : state) {
        RecordList list = RecordList::Of(s.e);
        list.remove(k);
        s.editor.SetList(list);
        benchmark::ClobberMemory();
        state.PauseTiming();
        s.editor.SetList(original);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteStep)->Arg(1)->Arg(250)->Arg(255)->Unit(benchmark::kMillisecond);

// Moves step k one up (the first one down), and back at the next iteration.
void BM_MoveStep(benchmark::State& state)
{
    Session s;
    const int k = int(state.range(0)) - 1;
    const int to = k == 0 ? 1 : k - 1;
    for (auto _ : state) {
        RecordList list = RecordList::Of(s.e);
        list.move(k, to);
        s.editor.SetList(list);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MoveStep)->Arg(1)->Arg(250)->Arg(255)->Unit(benchmark::kMillisecond);

// The last record taken off as the window's Undo button takes it: the editor
// rebuilds from the nearest copy (BM_UndoMixed255 replays from black). The
// record is put back untimed.
void BM_EditorUndoMixed255(benchmark::State& state)
{
    Session s;
    const RecordList original = RecordList::Of(s.e);
    RecordList shorter = original;
    shorter.remove(shorter.count() - 1);
    for (auto _ : state) {
        s.editor.SetList(shorter);
        benchmark::ClobberMemory();
        state.PauseTiming();
        s.editor.SetList(original);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorUndoMixed255)->Unit(benchmark::kMillisecond);

// A full load as the window makes it: the editor's step cache takes its copies
// and pictures as the records are rewritten.
void BM_LoadMixed255WithSteps(benchmark::State& state)
{
    Engine e;
    TextureEditor editor(e);
    for (auto _ : state) {
        if (!LoadTextureBytes(e, bench::Mixed255()).ok)
            state.SkipWithError("the fixture does not load");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadMixed255WithSteps)->Unit(benchmark::kMillisecond);

// The pictures of all 255 steps, as the fixture's load makes them one a step.
void BM_StepThumbnails255(benchmark::State& state)
{
    Session s;
    StepCache::Thumbnail thumbnail;
    for (auto _ : state) {
        for (int k = 0; k < kMaxRecords; ++k)
            MakeThumbnail(s.e.pixels(k % kLayerCount), thumbnail);
        benchmark::DoNotOptimize(thumbnail);
    }
}
BENCHMARK(BM_StepThumbnails255)->Unit(benchmark::kMillisecond);

}  // namespace
