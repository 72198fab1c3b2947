// The 255-record fixture the whole-texture benchmarks share, and the change
// the editing benchmarks make to one of its steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/edit/record_list.h"
#include "engine/formats/file_io.h"
#include "engine/replay/dispatch.h"

namespace zirvane::bench {

inline std::string Mixed255Path() { return std::string(ZIRVANE_SOURCE_DIR) + "/tests/data/mixed_255.pxw"; }

inline const std::vector<std::uint8_t>& Mixed255()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> file;
        ReadWholeFile(Mixed255Path(), file, 1 << 20);
        return file;
    }();
    return bytes;
}

// Step k (from 0) with its last parameter byte changed within its kind's range.
inline std::vector<std::uint8_t> WithOneByteChanged(const RecordList& list, int k)
{
    std::vector<std::uint8_t> record(list.record(k).begin(), list.record(k).end());
    const OperationRow& row = *FindOperation(record[0]);
    for (int b = 7; b >= 0; --b) {
        std::uint8_t& at = record[std::size_t(b + 1)];
        switch (row.bytes[std::size_t(b)].kind) {
        case ByteKind::Unused: continue;
        case ByteKind::Layer: at = std::uint8_t((at + 1) % 4); break;
        case ByteKind::Channel: at = std::uint8_t((at + 1) % 3); break;
        case ByteKind::Seed: record[std::size_t(b + 4)] ^= 1; break;
        default: at ^= 1; break;
        }
        break;
    }
    return record;
}

}  // namespace zirvane::bench
