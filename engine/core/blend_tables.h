#pragma once

#include <array>
#include <cstdint>

namespace zirvane {

// Rows 0-127: multiply, trunc(r * v * c) with c the double just below 1/127;
// rows 128-255: screen, trunc(255 - (255 - v) * (1 - r * c)).
void BuildBlendTables(std::array<std::uint8_t, 256 * 256>& table);

}  // namespace zirvane
