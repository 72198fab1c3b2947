// Channel packing: an image whose red, green, blue and (optionally) alpha each
// come from any layer's red, green, blue or luma, as games pack occlusion,
// roughness and metalness into one texture. Also the single-channel images of
// one layer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/mipmaps.h"
#include "engine/formats/pixel_channel.h"

namespace zirvane {

// One channel of one layer. (The library's ChannelSource and PackSpec in
// zirvane/zirvane.h are the public forms of this and ChannelPacking.)
struct LayerChannel {
    int layer = 0;
    PixelChannel channel = PixelChannel::Red;
};

// What ParseChannelSource reads, for messages.
inline constexpr const char* kChannelSourceForm = "L.C with L a layer 0-3 and C one of R, G, B or luma";

// "L.C": a layer digit 0-3, a dot, and R, G, B or luma in either case
// ("1.R", "2.g", "3.luma"); nothing else, no spaces.
std::optional<LayerChannel> ParseChannelSource(std::string_view text);
// The text ParseChannelSource reads back: "1.R", "3.luma".
std::string ChannelSourceText(const LayerChannel& source);

struct ChannelPacking {
    LayerChannel red, green, blue;
    std::optional<LayerChannel> alpha;  // none: alpha 255
};

// The packed image, 256 x 256; `layers` holds the four user layers.
RgbaImage PackChannels(const LayerViews& layers, const ChannelPacking& packing);
RgbaImage PackChannels(const std::array<const Layer*, kLayerCount>& layers, const ChannelPacking& packing);
RgbaImage PackChannels(const Engine& e, const ChannelPacking& packing);

// One channel of a layer, a byte a pixel, row 0 first: the 8-bit grey image.
std::vector<std::uint8_t> ChannelBytes(LayerView pixels, PixelChannel channel);

}  // namespace zirvane
