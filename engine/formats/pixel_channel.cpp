#include "engine/formats/pixel_channel.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zirvane {

std::optional<PixelChannel> ParsePixelChannel(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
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
