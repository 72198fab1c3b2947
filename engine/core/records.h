// The filter recorder: every applied operation ends by handing its nine-byte
// record here, and the list is what the texture file stores and replay re-runs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "engine/core/engine.h"

namespace zirvane {

// A record with the opcode in byte 0 and zero in bytes 1-8.
inline FilterRecord RecordTemplate(Opcode opcode) { return FilterRecord{OpcodeByte(opcode)}; }
// The record of an operation called with these parameters, bytes 1, 2, ... in
// order; each is stored as its low 8 bits, and bytes not given stay 0.
inline FilterRecord MakeRecord(Opcode opcode, std::initializer_list<int> parameters)
{
    FilterRecord record = RecordTemplate(opcode);
    int at = 1;
    for (const int value : parameters)
        if (at < kRecordSize)
            record[at++] = std::uint8_t(value & 0xFF);
    return record;
}

// Appends the record while recording is on, and in every case shows the count.
// An append that would pass the list's limits is dropped; callers ask
// RefusalFor first so that never happens to an operation the user applied.
void Record(Engine& e, const FilterRecord& record);

// The picture record: its nine bytes and then its 8192 picture bytes, both or
// neither. The picture may lie inside the list itself (a load rewriting the
// list in place).
void RecordPicture(Engine& e, const FilterRecord& record, const std::uint8_t* picture);

// A record an operation made on another engine (a replay's worker), appended
// here as Record or RecordPicture would: `bytes` are its nine bytes, or 8201
// with the picture's. The listener hears of it with `layers` as the layers
// that record left.
void AppendRecorded(Engine& e, std::span<const std::uint8_t> bytes, const LayerSet& layers);

// Why an operation with this opcode may not be applied now, or nothing when it
// may: the list holds at most 255 records (what a file can count) and 65,536 bytes.
std::optional<std::string> RefusalFor(const Engine& e, Opcode opcode);
// The same refusal for a list that would hold `count` records in `length`
// bytes (an edit of the list rather than an append), or nothing when it fits.
std::optional<std::string> RefusalToHold(int count, int length);

}  // namespace zirvane
