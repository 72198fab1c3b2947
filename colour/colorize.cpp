// colour/colorize.cpp — one channel picks a colour from a gradient
// between a min colour (for 0) and a max colour (for 255).
#include "colour/channel_map.h"
#include "colour/colour.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

using Gradient = std::array<std::uint32_t, 256>;

struct Ramps {
    LinearRamp red, green, blue;
};

// Each pixel's colour worked out from its channel byte by the ramps that build
// the gradient, so it is the gradient's entry for that byte, many pixels at a
// time instead of one lookup each. The other two channels play no part.
inline void ColourByRamps(Layer& layer, int shift, Ramps ramps, int firstRow, int endRow)
{
    std::uint32_t* pixels = layer.data();
    for (int i = firstRow * kSide; i < endRow * kSide; ++i) {
        const std::uint16_t v = std::uint16_t((pixels[i] >> shift) & 255);
        pixels[i] = ramps.red(v) << 16 | ramps.green(v) << 8 | ramps.blue(v);
    }
}

Ramps ColorizeRamps(int rMin, int rMax, int gMin, int gMax, int bMin, int bMax)
{
    return {LinearRamp(rMin & 255, rMax & 255), LinearRamp(gMin & 255, gMax & 255), LinearRamp(bMin & 255, bMax & 255)};
}

}  // namespace

Gradient ColorizeGradient(int rMin, int rMax, int gMin, int gMax, int bMin, int bMax)
{
    // i/256 (max - min) + min truncated: never negative and exact in floating
    // point, so each component is the linear ramp's integer quotient. Entry
    // 255 falls one level short of a max above its min.
    const Ramps ramps = ColorizeRamps(rMin, rMax, gMin, gMax, bMin, bMax);
    Gradient gradient{};
    for (std::uint16_t i = 0; i < 256; ++i)
        gradient[i] = ramps.red(i) << 16 | ramps.green(i) << 8 | ramps.blue(i);
    return gradient;
}

void ColorizeLayer(Engine& e, int layer, int channel, int rMin, int rMax, int gMin, int gMax, int bMin, int bMax)
{
    const Ramps ramps = ColorizeRamps(rMin, rMax, gMin, gMax, bMin, bMax);
    const auto colour = WidestVersion<ColourByRamps>();
    Layer& pixels = e.pixels(layer);
    const int shift = ChannelShift(channel);
    ForOwnRows([&](int firstRow, int endRow) { colour(pixels, shift, ramps, firstRow, endRow); });
    // Colorize records before it shows its layer.
    Record(e, MakeRecord(Opcode::Colorize, {layer, channel, rMin, rMax, gMin, gMax, bMin, bMax}));
    ShowLayer(e, layer);
}

}  // namespace zirvane
