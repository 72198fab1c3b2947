// distort/offset.cpp — a cyclic shift by whole pixels: the content moves
// left by the X-offset and up by the Y-offset.
#include <algorithm>

#include "distort/distort.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"

namespace zirvane {
namespace {

void OffsetRows(const Layer& source, Layer& out, int x0, int yOffset, int firstRow, int endRow)
{
    for (int y = firstRow; y < endRow; ++y) {
        // Columns x0..255 of the source row come first, then 0..x0-1.
        const std::uint32_t* sourceRow = &source[((y + yOffset) & 255) * kSide];
        std::uint32_t* outRow = &out[y * kSide];
        std::copy(sourceRow + x0, sourceRow + kSide, outRow);
        std::copy(sourceRow, sourceRow + x0, outRow + (kSide - x0));
    }
}

}  // namespace

void OffsetLayer(Engine& e, int layer, int xOffset, int yOffset)
{
    const Layer& source = e.pixels(layer);
    Layer& out = e.pixels(kScratchA);
    const int x0 = xOffset & 255;
    ForLightRowBands([&](int firstRow, int endRow) { OffsetRows(source, out, x0, yOffset, firstRow, endRow); });
    CopyLayerInRowBands(out, e.pixels(layer));
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Offset, {layer, xOffset, yOffset}));
}

}  // namespace zirvane
