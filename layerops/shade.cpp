// layerops/shade.cpp — brightness per pixel: one channel of a shade
// layer picks the blend-table row for all three bytes of its pixel.
#include "engine/core/blend_rows.h"
#include "engine/core/lanes.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"
#include "layerops/layerops.h"

namespace zirvane {
namespace {

// One row in place, in 16-bit lanes (the halves of the pixel words), two per
// pixel word: (G, B) and (top, R).
// Both lanes of a pixel take the blend row of its shade byte, as a multiplier
// and a flip (see BlendRowOf), and each byte of a lane is worked out on its
// own: the high byte's product, masked, lands where that byte belongs. The
// shade row is read whole before any pixel is written, and a lane is read and
// written at its own place only, so the shade layer may be the layer itself.
inline void ShadeRow(const std::uint32_t* shade, int shift, HalfWords lanes)
{
    // Built a pixel word at a time, read a lane at a time.
    std::uint32_t multipliers[kSide], flips[kSide], colours[kSide];
    for (int x = 0; x < kSide; ++x) {
        const BlendRow row = BlendRowOf(int((shade[x] >> shift) & 255));
        multipliers[x] = row.multiplier * 0x00010001u;
        flips[x] = row.flip * 0x01010101u;
        colours[x] = 0xFFFFFFu;  // the top byte is cleared
    }
    const ConstHalfWords multiplier = HalfWordsOf(multipliers), flip = HalfWordsOf(flips), colour = HalfWordsOf(colours);
    ZIRVANE_INDEPENDENT_ELEMENTS
    for (int j = 0; j < 2 * kSide; ++j) {
        const std::uint16_t w = lanes[j] ^ flip[j];
        const std::uint16_t low = MulHigh(w & 0x00FF, multiplier[j]);
        const std::uint16_t high = MulHigh(w & 0xFF00, multiplier[j]) & 0xFF00;
        // The screen rows add 1 to each byte whose w is not 0.
        const std::uint16_t one = flip[j] & 0x0101;
        const std::uint16_t bump = ((w & 0x00FF) != 0 ? 0x0001 : 0) | ((w & 0xFF00) != 0 ? 0x0100 : 0);
        lanes[j] = std::uint16_t((((low | high) + (bump & one)) ^ flip[j]) & colour[j]);
    }
}

inline void ShadeRows(Layer& out, const Layer& shade, int shift, int firstRow, int endRow)
{
    for (int y = firstRow; y < endRow; ++y)
        ShadeRow(&shade[y * kSide], shift, HalfWordsOf(&out[y * kSide]));
}

}  // namespace

void ShadeLayer(Engine& e, int layer, int shadeLayer, int shadeChannel)
{
    // Rows below 128 multiply (darken), rows from 128 screen (lighten); row 128
    // is the identity.
    const int shift = ChannelShift(shadeChannel);
    Layer& out = e.pixels(layer);
    const Layer& shade = e.pixels(shadeLayer);
    const auto shadeRows = WidestVersion<ShadeRows>();
    ForOwnRows([&](int firstRow, int endRow) { shadeRows(out, shade, shift, firstRow, endRow); });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Shade, {layer, shadeLayer, shadeChannel}));
}

}  // namespace zirvane
