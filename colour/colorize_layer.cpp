// colour/colorize_layer.cpp — one channel picks a colour from a gradient
// between a min colour (for 0) and a max colour (for 255).
#include "colour/channel_map.h"
#include "colour/colour.h"
#include "engine/records.h"

namespace zirvane {
namespace {

using Gradient = std::array<std::uint32_t, 256>;

}  // namespace

Gradient ColorizeGradient(int rMin, int rMax, int gMin, int gMax, int bMin, int bMax)
{
    // i/256 (max - min) + min truncated: never negative and exact in floating
    // point, so each component is the linear ramp's integer quotient. Entry
    // 255 falls one level short of a max above its min.
    const LinearRamp red(rMin & 255, rMax & 255), green(gMin & 255, gMax & 255), blue(bMin & 255, bMax & 255);
    Gradient gradient{};
    for (std::uint16_t i = 0; i < 256; ++i)
        gradient[i] = red(i) << 16 | green(i) << 8 | blue(i);
    return gradient;
}

void ColorizeLayer(Engine& e, int layer, int channel, int rMin, int rMax, int gMin, int gMax, int bMin, int bMax)
{
    const Gradient gradient = ColorizeGradient(rMin, rMax, gMin, gMax, bMin, bMax);
    // The other two channels of the old pixel play no part.
    LookUpChannel(e.pixels(layer), channel, gradient, 0);
    // Colorize records before it shows its layer.
    Record(e, {37, std::uint8_t(layer), std::uint8_t(channel), std::uint8_t(rMin), std::uint8_t(rMax),
               std::uint8_t(gMin), std::uint8_t(gMax), std::uint8_t(bMin), std::uint8_t(bMax)});
    ShowLayer(e, layer);
}

}  // namespace zirvane
