#include "engine/replay.h"

#include <algorithm>

#include "engine/dispatch.h"

namespace zirvane {

void FilterReplay(Engine& e, int n) { FilterReplayFrom(e, 0, 0, n); }

void FilterReplayFrom(Engine& e, int first, int offset, int n)
{
    e.DrawingEnabled = false;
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
        const bool picture = record[0] == kPictureOpcode;
        if (picture && at + kRecordSize + kPictureBytes > kListCapacity)
            break;
        if (const OperationRow* row = RunnableRow(record))
            row->run(e, record, picture ? e.FilterList.data() + at + kRecordSize : nullptr);
        if (picture)
            extra += kPictureBytes;
        e.outlets().ReplayGaugePosition(i);
        e.outlets().PumpEvents();
    }
    e.DrawingEnabled = true;
    for (int layer = 0; layer < kLayerCount; ++layer)
        ShowLayer(e, layer);
}

}  // namespace zirvane
