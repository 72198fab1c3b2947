// Records the fuzz targets run cheaply. A few record bytes are repeat counts
// whose code is the same every time round but whose cost grows with them: a
// blur of 255 passes or a direction blur over 255 pixels takes seconds under
// the sanitizers, cells of 255 points a quarter of one. The targets cap those
// bytes, so that inputs run many times faster and reach the same paths.
#pragma once

#include <cstdint>
#include <iterator>

#include "engine/core/opcodes.h"

namespace zirvane::fuzzing {

struct CostlyByte {
    Opcode opcode;
    int byte;          // 1-8
    std::uint8_t most; // the largest value run
};

inline constexpr CostlyByte kCostlyBytes[] = {
    {Opcode::Blur, 2, 2},           // passes
    {Opcode::DirectionBlur, 4, 3},  // distance
    {Opcode::Cells, 3, 4},          // points
};

// Caps the costly bytes of the nine record bytes at `record`.
inline void CapCostlyBytes(std::uint8_t* record)
{
    for (const CostlyByte& costly : kCostlyBytes)
        if (record[0] == OpcodeByte(costly.opcode) && record[costly.byte] > costly.most)
            record[costly.byte] = costly.most;
}

}  // namespace zirvane::fuzzing
