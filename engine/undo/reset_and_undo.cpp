#include "engine/undo/reset_and_undo.h"

#include "engine/core/guards.h"
#include "engine/core/record_walk.h"
#include "engine/replay/replay.h"

namespace zirvane {

void ResetTexture(Engine& e)
{
    e.FilterListLength = 0;
    e.FilterCount = 0;
    e.PictureCount = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
        BlankLayer(e, layer);
    e.outlets().CountBoxChanged(0);
}

void UndoLast(Engine& e)
{
    if (RemoveLastRecord(e) >= 0)
        RebuildLayers(e);
}

int RemoveLastRecord(Engine& e)
{
    if (e.FilterCount <= 0)
        return -1;
    // The recorder keeps every record inside the list; the walk checks all
    // the same, as it reads opcodes to find its way.
    RecordWalk walk(e.FilterList);
    for (int i = 0; i < e.FilterCount - 1; ++i)
        if (!walk.Next())
            return -1;
    const int start = int(walk.offset());
    if (start + kRecordSize > kListCapacity)
        return -1;
    e.FilterListLength = start;
    --e.FilterCount;
    if (IsPicture(e.FilterList[start]))
        --e.PictureCount;
    e.outlets().CountBoxChanged(e.FilterCount);
    return start;
}

void RebuildLayers(Engine& e)
{
    {
        const DrawingOff drawingOff(e);
        for (int layer = 0; layer < kLayerCount; ++layer)
            BlankLayer(e, layer);
    }
    if (e.FilterCount == 0) {
        for (int layer = 0; layer < kLayerCount; ++layer)
            ShowLayer(e, layer);
        return;
    }
    const RecordingGuard recordingOff(e, false);
    FilterReplay(e, e.FilterCount);
}

}  // namespace zirvane
