#include "engine/replay/replay.h"

#include <algorithm>

#include "engine/core/guards.h"
#include "engine/replay/dispatch.h"

namespace zirvane {

namespace {

// Records first..n-1, record `first` starting at byte `offset`, each through
// its dispatch row; the gauge moves and events run after every one.
void RunRecords(Engine& e, int first, int offset, int n)
{
    e.outlets().ReplayGaugeRange(0, n - 1);
    if (first > 0)
        e.outlets().ReplayGaugePosition(first - 1);
    int extra = offset - kRecordSize * first;  // 8192 for each picture record passed
    for (int i = first; i < n; ++i) {
        const int at = kRecordSize * i + extra;
        // A list that ends early stops the replay: nothing beyond the
        // 65,536 bytes is ever read.
        if (at + kRecordSize > kListCapacity)
            break;
        FilterRecord record;
        std::copy_n(e.FilterList.data() + at, kRecordSize, record.begin());
        const bool picture = IsPicture(record[0]);
        if (picture && at + kRecordSize + kPictureBytes > kListCapacity)
            break;
        if (const OperationRow* row = RunnableRow(record))
            row->run(e, record, picture ? e.FilterList.data() + at + kRecordSize : nullptr);
        if (picture)
            extra += kPictureBytes;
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
        RunRecords(e, first, offset, n);
    }
    for (int layer = 0; layer < kLayerCount; ++layer)
        ShowLayer(e, layer);
}

}  // namespace zirvane
