#include "engine/core/records.h"

#include <cstring>

#include "engine/core/record_walk.h"

namespace zirvane {

namespace {
bool HasRoom(const Engine& e, int bytes)
{
    return e.FilterCount < kMaxRecords && e.FilterListLength + bytes <= kListCapacity;
}

void Appended(const Engine& e)
{
    if (e.appendListener)
        e.appendListener->RecordAppended(e);
}
}  // namespace

void Record(Engine& e, const FilterRecord& record)
{
    if (e.RecordingEnabled && HasRoom(e, kRecordSize)) {
        std::memcpy(e.FilterList.data() + e.FilterListLength, record.data(), kRecordSize);
        e.FilterListLength += kRecordSize;
        ++e.FilterCount;
        Appended(e);
    }
    e.outlets().CountBoxChanged(e.FilterCount);
}

void RecordPicture(Engine& e, const FilterRecord& record, const std::uint8_t* picture)
{
    if (e.RecordingEnabled && HasRoom(e, kRecordSize + kPictureBytes)) {
        std::uint8_t* at = e.FilterList.data() + e.FilterListLength;
        // The picture first, with memmove: during a load it goes to a lower
        // place in the same list, possibly overlapping its source.
        std::memmove(at + kRecordSize, picture, kPictureBytes);
        std::memcpy(at, record.data(), kRecordSize);
        e.FilterListLength += kRecordSize + kPictureBytes;
        ++e.FilterCount;
        ++e.PictureCount;
        Appended(e);
    }
    e.outlets().CountBoxChanged(e.FilterCount);
}

std::optional<std::string> RefusalFor(const Engine& e, Opcode opcode)
{
    if (!e.RecordingEnabled)
        return std::nullopt;
    return RefusalToHold(e.FilterCount + 1, e.FilterListLength + RecordLength(OpcodeByte(opcode)));
}

std::optional<std::string> RefusalToHold(int count, int length)
{
    if (count > kMaxRecords)
        return "The texture holds 255 operations, the most a texture file can store. "
               "Undo one or start a new texture.";
    if (length > kListCapacity)
        return "The texture's operation list is full (65,536 bytes). "
               "Undo an operation or start a new texture.";
    return std::nullopt;
}

}  // namespace zirvane
