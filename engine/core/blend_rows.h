// The blend tables' rows in arithmetic the vector units do many bytes at a
// time: every row is one 16-bit multiplier and a flip, and an entry is the
// high half of a 16-bit product. The blend-table test holds every entry to
// the table.
#pragma once

#include <cstdint>

namespace zirvane {

struct BlendRow {
    std::uint16_t multiplier;
    std::uint8_t flip;  // 0 on the multiply rows, 0xFF on the screen rows
};

// Multiply row r (0-127) is max(0, (r v - 1) / 127). With C = (65536 r - 1) / 127
// = 516 r + r / 32, v C / 65536 lies below r v / 127 by less than 1/127 for
// every v up to 255, so its floor is the same: one less where r v is a
// multiple of 127, as in the table.
//
// Screen row r is 255 - floor(w t / 127) - 1 with w = 255 - v = v ^ 255 and
// t = 127 - r = row ^ 255, except that w = 0 gives 255. Here C is
// ceil(65536 t / 127) = 516 t + t / 32 + 1, over the exact quotient by less
// than 1/127. Row 128 (t = 127) is the identity: its C of 65536 saturates to
// 65535, which gives w - 1 for w > 0, and the added 1 makes it w.
constexpr BlendRow BlendRowOf(int row)
{
    const std::uint32_t flip = row >= 128 ? 0xFF : 0;
    const std::uint32_t u = std::uint32_t(row) ^ flip;
    const std::uint32_t c = 516 * u + (u >> 5) + (flip & 1);
    return {std::uint16_t(c > 0xFFFF ? 0xFFFF : c), std::uint8_t(flip)};
}

// The high half of the 16-bit product w * multiplier.
constexpr std::uint16_t MulHigh(std::uint16_t w, std::uint16_t multiplier)
{
    return std::uint16_t((std::uint32_t(w) * multiplier) >> 16);
}

// Entry (row, v). On the screen rows `one` is 1 and adds 1 where w > 0.
constexpr std::uint8_t BlendEntry(BlendRow row, std::uint8_t v)
{
    const std::uint16_t w = v ^ row.flip;
    const std::uint16_t one = row.flip & 1;
    const std::uint16_t bump = w < one ? w : one;
    return std::uint8_t((MulHigh(w, row.multiplier) + bump) ^ row.flip);
}

}  // namespace zirvane
