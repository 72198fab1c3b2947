// colour/sine_colour.cpp — one channel folded through a raised cosine, n periods over 0..255.
#include <cmath>

#include "colour/channel_map.h"
#include "colour/colour.h"
#include "engine/records.h"

namespace zirvane {

void SineColour(Engine& e, int layer, int channel, int count)
{
    count &= 255;
    constexpr double kTwoPi = 6.283185307179586;
    std::array<std::uint32_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        // The argument is formed in extended precision and only then rounded to
        // double: where count * v is an odd multiple of 64 the cosine is within
        // 1e-13 of zero, and this rounding fixes its sign (126 or 127).
        const long double turns = static_cast<long double>(count * v) * static_cast<long double>(kTwoPi) / 256.0L;
        const double y = static_cast<double>(turns);
        table[v] = std::uint32_t(127.0 - 127.0 * std::cos(y)) << ChannelShift(channel);
    }
    LookUpChannel(e.pixels(layer), channel, table, ChannelMask(channel));
    ShowLayer(e, layer);
    Record(e, {34, std::uint8_t(layer), std::uint8_t(channel), std::uint8_t(count)});
}

}  // namespace zirvane
