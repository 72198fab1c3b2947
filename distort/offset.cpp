// distort/offset.cpp — a cyclic shift by whole pixels: the content moves
// left by the X-offset and up by the Y-offset.
#include <algorithm>

#include "distort/distort.h"
#include "engine/core/records.h"

namespace zirvane {

void OffsetLayer(Engine& e, int layer, int xOffset, int yOffset)
{
    const Layer& source = e.pixels(layer);
    Layer& out = e.pixels(kScratchA);
    const int x0 = xOffset & 255;
    for (int y = 0; y < kSide; ++y) {
        // Columns x0..255 of the source row come first, then 0..x0-1.
        const std::uint32_t* sourceRow = &source[((y + yOffset) & 255) * kSide];
        std::uint32_t* outRow = &out[y * kSide];
        std::copy(sourceRow + x0, sourceRow + kSide, outRow);
        std::copy(sourceRow, sourceRow + x0, outRow + (kSide - x0));
    }
    e.pixels(layer) = out;
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Offset, {layer, xOffset, yOffset}));
}

}  // namespace zirvane
