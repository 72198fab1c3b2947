// The one walk over filter records: each is 9 bytes, a picture record 8201
// with the picture that follows it. Replay, undo, the undo snapshots, the
// texture file's check, the listing and the fuzz targets all find their
// records through it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/engine.h"

namespace zirvane {

// The length of a record from its opcode byte: 9, or 8201 for a picture record.
inline constexpr int RecordLength(std::uint8_t opcodeByte)
{
    return IsPicture(opcodeByte) ? kRecordSize + kPictureBytes : kRecordSize;
}

// Reads records one after another from a run of bytes and never past its end.
// A step copies the record's nine bytes out and settles where the next record
// starts before the caller acts on it, so the caller may rewrite the bytes
// behind the walk up to that start: a load's replay rewrites the list in place.
class RecordWalk {
public:
    // Starts at `offset`, which must be the start of a record.
    explicit RecordWalk(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
        : bytes_(bytes), next_(std::min(offset, bytes.size()))
    {
    }

    // Steps to the next record: true when it is there whole, picture and all.
    // False at the end of the bytes or at a record cut short (cutShort()
    // tells which); the walk then stays where it is.
    bool Next()
    {
        const std::size_t left = bytes_.size() - next_;
        if (left < std::size_t(kRecordSize) || left < std::size_t(RecordLength(bytes_[next_])))
            return false;
        start_ = next_;
        std::copy_n(bytes_.begin() + std::ptrdiff_t(start_), kRecordSize, record_.begin());
        next_ = start_ + std::size_t(RecordLength(record_[0]));
        return true;
    }

    // The record Next found, and where it starts.
    const FilterRecord& record() const { return record_; }
    std::size_t start() const { return start_; }
    // The 8192 bytes after a picture record, nullptr after any other.
    const std::uint8_t* picture() const
    {
        return IsPicture(record_[0]) ? bytes_.data() + start_ + kRecordSize : nullptr;
    }
    // Where the next record starts: past the record Next found last, or the
    // offset the walk began at.
    std::size_t offset() const { return next_; }
    // After Next gave false: bytes are left, too few for the record they begin.
    bool cutShort() const { return next_ < bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_;
    std::size_t start_ = 0;
    FilterRecord record_{};
};

}  // namespace zirvane
