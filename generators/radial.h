// Values that depend only on the distance of a pixel from a centre, tabled
// once per distance: every pixel at offset (dx, dy) shares its value with the
// seven others at (±dx, ±dy) and (±dy, ±dx), so an eighth of the square roots
// serve all of them, exactly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace zirvane {

// Row a, column x: the value at offset (x - 128, a) from the centre; row a
// also serves offset -a. Rows run 0..128, as far as an offset can reach.
using RadialRows = std::array<std::array<std::uint8_t, 256>, 129>;

// `value(squaredDistance)` gives a byte; it is called once for every offset
// (ax, ay) with 0 <= ax <= ay <= 128.
//
// With `fallsToZero`, value never rises as the distance grows, so once it
// gives 0 along a row (ax rising) the rest of the row is 0 and is not asked.
template <typename Value>
std::unique_ptr<RadialRows> MakeRadialRows(Value value, bool fallsToZero = false)
{
    auto rows = std::make_unique<RadialRows>();  // all 0
    for (int ay = 0; ay <= 128; ++ay)
        for (int ax = 0; ax <= ay; ++ax) {
            const std::uint8_t v = value(ax * ax + ay * ay);
            if (v == 0 && fallsToZero)
                break;
            // Column 128 + 128 lies outside the row: offset +128 wraps to -128.
            (*rows)[ay][128 - ax] = v;
            (*rows)[ax][128 - ay] = v;
            if (ax < 128)
                (*rows)[ay][128 + ax] = v;
            if (ay < 128)
                (*rows)[ax][128 + ay] = v;
        }
    return rows;
}

}  // namespace zirvane
