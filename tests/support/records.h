// Filter records and texture-file bytes for the tests.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/records.h"
#include "engine/replay/dispatch.h"

namespace zirvane::testing {

// The nine bytes that start at `offset` in the list.
inline FilterRecord RecordAt(const Engine& e, int offset)
{
    FilterRecord r{};
    std::copy_n(e.FilterList.begin() + offset, kRecordSize, r.begin());
    return r;
}

// The list's last nine bytes: the last record, unless that is a picture.
inline FilterRecord LastRecord(const Engine& e) { return RecordAt(e, e.FilterListLength - kRecordSize); }

// The list as it stands, every byte.
inline std::vector<std::uint8_t> ListBytes(const Engine& e)
{
    return {e.FilterList.begin(), e.FilterList.begin() + e.FilterListLength};
}

// A record's bytes as a texture file holds them.
inline std::vector<std::uint8_t> Bytes(const FilterRecord& r) { return {r.begin(), r.end()}; }
inline std::vector<std::uint8_t> FileRecord(Opcode opcode, std::initializer_list<int> parameters)
{
    return Bytes(MakeRecord(opcode, parameters));
}

// A record whose opcode byte no operation has, as a damaged or newer file may hold.
inline FilterRecord UnknownRecord(std::uint8_t opcode, std::initializer_list<int> parameters = {})
{
    EXPECT_EQ(FindOperation(opcode), nullptr) << "opcode " << int(opcode) << " is an operation's";
    FilterRecord record{opcode};
    int at = 1;
    for (const int value : parameters)
        record[at++] = std::uint8_t(value);
    return record;
}

// Picture bytes with a pattern of set and clear bits on every row.
inline std::array<std::uint8_t, kPictureBytes> Stripes()
{
    std::array<std::uint8_t, kPictureBytes> picture{};
    for (int i = 0; i < kPictureBytes; ++i)
        picture[i] = std::uint8_t(i * 37 + 11);
    return picture;
}

// A picture record with its 8192 bytes, every byte `fill`.
inline std::vector<std::uint8_t> PictureRecord(int layer, std::uint32_t c0, std::uint32_t c1, std::uint8_t fill)
{
    // Filled first and the header copied in: growing the nine bytes trips GCC 12's bounds warning.
    std::vector<std::uint8_t> r(kRecordSize + kPictureBytes, fill);
    const FilterRecord header = MakeRecord(Opcode::Picture, {layer, int(c0 >> 16), int(c0 >> 8), int(c0),
                                                             int(c1 >> 16), int(c1 >> 8), int(c1)});
    std::copy(header.begin(), header.end(), r.begin());
    return r;
}

// A texture file: the header with this count byte, then the records' bytes as given.
inline std::vector<std::uint8_t> Pxw(int count, const std::vector<std::vector<std::uint8_t>>& records)
{
    std::vector<std::uint8_t> file{'P', 'X', 'W', std::uint8_t(count)};
    for (const auto& r : records)
        std::copy(r.begin(), r.end(), std::back_inserter(file));
    return file;
}

}  // namespace zirvane::testing
