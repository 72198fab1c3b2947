#include "engine/formats/pixel_channel.h"

#include <string>

#include "engine/formats/ascii.h"

namespace zirvane {

std::optional<PixelChannel> ParsePixelChannel(std::string_view name)
{
    const std::string lower = AsciiLower(name);
    if (lower == "r")
        return PixelChannel::Red;
    if (lower == "g")
        return PixelChannel::Green;
    if (lower == "b")
        return PixelChannel::Blue;
    if (lower == "luma")
        return PixelChannel::Luma;
    return std::nullopt;
}

}  // namespace zirvane
