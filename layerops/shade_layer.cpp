// layerops/shade_layer.cpp — brightness per pixel: one channel of a shade
// layer picks the blend-table row for all three bytes of its pixel.
#include "engine/records.h"
#include "layerops/layerops.h"

namespace zirvane {

void ShadeLayer(Engine& e, int layer, int shadeLayer, int shadeChannel)
{
    // Rows below 128 multiply (darken), rows from 128 screen (lighten); row 128
    // is the identity.
    const int shift = ChannelShift(shadeChannel);
    Layer& out = e.pixels(layer);
    const Layer& shade = e.pixels(shadeLayer);
    for (int i = 0; i < kPixels; ++i) {
        // The shade byte is read before the pixel is rewritten, so the shade
        // layer may be the layer itself.
        const std::uint32_t p = out[i];
        const std::uint8_t* row = &e.BlendTables[((shade[i] >> shift) & 255) * 256];
        out[i] = std::uint32_t(row[(p >> 16) & 255]) << 16 | std::uint32_t(row[(p >> 8) & 255]) << 8 | row[p & 255];
    }
    ShowLayer(e, layer);
    Record(e, {32, std::uint8_t(layer), std::uint8_t(shadeLayer), std::uint8_t(shadeChannel)});
}

}  // namespace zirvane
