// layerops/shade_layer.cpp — brightness per pixel: one channel of a shade
// layer picks the blend-table row for all three bytes of its pixel.
#include "engine/blend_rows.h"
#include "engine/records.h"
#include "engine/vector_clones.h"
#include "layerops/layerops.h"

namespace zirvane {
namespace {

// The layer's words read as 16-bit lanes.
typedef std::uint16_t Lane __attribute__((may_alias));

// One row in 16-bit lanes, two per pixel word: (G, B) and (top, R). Both lanes
// of a pixel take the blend row of its shade byte, as a multiplier and a flip
// (see BlendRowOf), and each byte of a lane is worked out on its own: the
// high byte's product, masked, lands where that byte belongs.
ZIRVANE_VECTOR_CLONES
void ShadeRow(const std::uint32_t* __restrict shade, int shift, const Lane* __restrict in, Lane* __restrict out)
{
    std::uint16_t multiplier[2 * kSide], flip[2 * kSide];
    for (int x = 0; x < kSide; ++x) {
        const BlendRow row = BlendRowOf(int((shade[x] >> shift) & 255));
        multiplier[2 * x] = multiplier[2 * x + 1] = row.multiplier;
        flip[2 * x] = flip[2 * x + 1] = std::uint16_t(row.flip * 0x0101);
    }
    for (int j = 0; j < 2 * kSide; ++j) {
        const std::uint16_t w = in[j] ^ flip[j];
        const std::uint16_t low = MulHigh(w & 0x00FF, multiplier[j]);
        const std::uint16_t high = MulHigh(w & 0xFF00, multiplier[j]) & 0xFF00;
        // The screen rows add 1 to each byte whose w is not 0.
        const std::uint16_t one = flip[j] & 0x0101;
        const std::uint16_t bump = ((w & 0x00FF) != 0 ? 0x0001 : 0) | ((w & 0xFF00) != 0 ? 0x0100 : 0);
        out[j] = std::uint16_t(((low | high) + (bump & one)) ^ flip[j]);
    }
}

}  // namespace

void ShadeLayer(Engine& e, int layer, int shadeLayer, int shadeChannel)
{
    // Rows below 128 multiply (darken), rows from 128 screen (lighten); row 128
    // is the identity.
    const int shift = ChannelShift(shadeChannel);
    Layer& out = e.pixels(layer);
    const Layer& shade = e.pixels(shadeLayer);
    std::uint32_t shaded[kSide];
    for (int y = 0; y < kSide; ++y) {
        // A row is worked out whole before it is written back, so the shade
        // layer may be the layer itself.
        std::uint32_t* row = &out[y * kSide];
        ShadeRow(&shade[y * kSide], shift, reinterpret_cast<const Lane*>(row), reinterpret_cast<Lane*>(shaded));
        for (int x = 0; x < kSide; ++x)
            row[x] = shaded[x] & 0xFFFFFFu;
    }
    ShowLayer(e, layer);
    Record(e, {32, std::uint8_t(layer), std::uint8_t(shadeLayer), std::uint8_t(shadeChannel)});
}

}  // namespace zirvane
