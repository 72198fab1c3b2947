// One 8-bit value read from every pixel of a layer: its red, green or blue
// byte, or its luma (engine/core/luma.h). The normal map reads its heights
// this way, and every packed or single-channel output its channels.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/luma.h"

namespace zirvane {

enum class PixelChannel { Red, Green, Blue, Luma };

// "R", "G", "B" or "luma", in either case.
std::optional<PixelChannel> ParsePixelChannel(std::string_view name);

inline std::uint8_t ChannelValue(std::uint32_t pixel, PixelChannel channel)
{
    const int r = int(pixel >> 16) & 255, g = int(pixel >> 8) & 255, b = int(pixel) & 255;
    switch (channel) {
    case PixelChannel::Red: return std::uint8_t(r);
    case PixelChannel::Green: return std::uint8_t(g);
    case PixelChannel::Blue: return std::uint8_t(b);
    case PixelChannel::Luma: break;
    }
    return std::uint8_t(Luma(r, g, b));
}

}  // namespace zirvane
