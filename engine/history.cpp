#include "engine/history.h"

#include "engine/records.h"
#include "engine/replay.h"

namespace zirvane {

void ClearLayer(Engine& e, int layer)
{
    e.pixels(layer).fill(0);
    ShowLayer(e, layer);
    FilterRecord record = RecordTemplate(6);
    record[1] = std::uint8_t(layer);
    Record(e, record);
}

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
    // Walk to the start of the last record: a picture record is 8201 bytes
    // long. The recorder keeps every record inside the list; the walk checks
    // all the same, as it reads opcodes to find its way.
    int start = 0;
    for (int i = 0; i < e.FilterCount - 1 && start + kRecordSize <= kListCapacity; ++i)
        start += e.FilterList[start] == kPictureOpcode ? kRecordSize + kPictureBytes : kRecordSize;
    if (start + kRecordSize > kListCapacity)
        return -1;
    e.FilterListLength = start;
    --e.FilterCount;
    if (e.FilterList[start] == kPictureOpcode)
        --e.PictureCount;
    e.outlets().CountBoxChanged(e.FilterCount);
    return start;
}

void RebuildLayers(Engine& e, const ReplayStart& start)
{
    // With drawing off, restoring given layers shows nothing, as blanking does.
    e.DrawingEnabled = false;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (start.layers)
            e.pixels(layer) = (*start.layers)[layer];
        else
            BlankLayer(e, layer);
    }
    e.DrawingEnabled = true;
    if (e.FilterCount == 0) {
        for (int layer = 0; layer < kLayerCount; ++layer)
            ShowLayer(e, layer);
        return;
    }
    const bool recording = e.RecordingEnabled;
    e.RecordingEnabled = false;
    FilterReplayFrom(e, start.layers ? start.first : 0, start.layers ? start.offset : 0, e.FilterCount);
    e.RecordingEnabled = recording;
}

}  // namespace zirvane
