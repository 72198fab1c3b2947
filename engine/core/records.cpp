#include "engine/core/records.h"

#include <algorithm>
#include <cstring>

#include "engine/core/record_walk.h"

namespace zirvane {

namespace {
bool HasRoom(const Engine& e, int bytes)
{
    return e.FilterCount < kMaxRecords && e.FilterListLength + bytes <= kListCapacity;
}

// The nine bytes of a record and, for a picture, the 8192 after them, which
// may lie inside the list itself (a load rewriting the list in place).
void Append(Engine& e, const FilterRecord& record, const std::uint8_t* picture, const LayerSet& layers)
{
    const int length = kRecordSize + (picture ? kPictureBytes : 0);
    if (e.RecordingEnabled && HasRoom(e, length)) {
        std::uint8_t* at = e.FilterList.data() + e.FilterListLength;
        // The picture first, with memmove: during a load it goes to a lower
        // place in the same list, possibly overlapping its source.
        if (picture)
            std::memmove(at + kRecordSize, picture, kPictureBytes);
        std::memcpy(at, record.data(), kRecordSize);
        e.FilterListLength += length;
        ++e.FilterCount;
        if (picture)
            ++e.PictureCount;
        if (e.appendListener)
            e.appendListener->RecordAppended(e, layers);
    }
    e.outlets().CountBoxChanged(e.FilterCount);
}
}  // namespace

void Record(Engine& e, const FilterRecord& record) { Append(e, record, nullptr, e.layers()); }

void RecordPicture(Engine& e, const FilterRecord& record, const std::uint8_t* picture)
{
    Append(e, record, picture, e.layers());
}

void AppendRecorded(Engine& e, std::span<const std::uint8_t> bytes, const LayerSet& layers)
{
    FilterRecord record;
    std::copy_n(bytes.begin(), kRecordSize, record.begin());
    Append(e, record, IsPicture(record[0]) ? bytes.data() + kRecordSize : nullptr, layers);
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
