#include "engine/replay/replay.h"

#include "engine/core/guards.h"
#include "engine/core/record_walk.h"
#include "engine/replay/dispatch.h"
#include "engine/replay/replay_schedule.h"

namespace zirvane {

namespace {

// Records first..n-1, record `first` starting at byte `offset`, each through
// its dispatch row; the gauge moves and events run after every one. A list
// whose records run past its 65,536 bytes stops the replay there.
void RunRecords(Engine& e, int first, int offset, int n)
{
    e.outlets().ReplayGaugeRange(0, n - 1);
    if (first > 0)
        e.outlets().ReplayGaugePosition(first - 1);
    RecordWalk walk(e.FilterList, std::size_t(offset));
    for (int i = first; i < n && walk.Next(); ++i) {
        if (const OperationRow* row = RunnableRow(walk.record()))
            row->run(e, walk.record(), walk.picture());
        e.outlets().ReplayGaugePosition(i);
        e.outlets().PumpEvents();
    }
}

}  // namespace

void FilterReplay(Engine& e, int n) { FilterReplayFrom(e, 0, 0, n); }

void FilterReplayFrom(Engine& e, int first, int offset, int n)
{
    {
        const DrawingOff drawingOff(e);
        if (!ReplayOnWorkers(e, first, offset, n))
            RunRecords(e, first, offset, n);
    }
    for (int layer = 0; layer < kLayerCount; ++layer)
        ShowLayer(e, layer);
}

}  // namespace zirvane
