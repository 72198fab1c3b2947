#include "engine/formats/channel_pack.h"

namespace zirvane {

std::optional<LayerChannel> ParseChannelSource(std::string_view text)
{
    if (text.size() < 3 || text[0] < '0' || text[0] >= '0' + kLayerCount || text[1] != '.')
        return std::nullopt;
    const auto channel = ParsePixelChannel(text.substr(2));
    if (!channel)
        return std::nullopt;
    return LayerChannel{text[0] - '0', *channel};
}

std::string ChannelSourceText(const LayerChannel& source)
{
    static constexpr const char* kNames[] = {"R", "G", "B", "luma"};
    static_assert(int(PixelChannel::Red) == 0 && int(PixelChannel::Luma) == 3);
    return std::to_string(source.layer) + "." + kNames[int(source.channel)];
}

RgbaImage PackChannels(const LayerViews& layers, const ChannelPacking& packing)
{
    const std::size_t count = layers[0].count();
    RgbaImage image{layers[0].side, std::vector<std::uint8_t>(count * 4, 255)};
    const LayerChannel* sources[4] = {&packing.red, &packing.green, &packing.blue, packing.alpha ? &*packing.alpha : nullptr};
    for (int c = 0; c < 4; ++c) {
        if (!sources[c])
            continue;
        const LayerView pixels = layers[std::size_t(sources[c]->layer)];
        const PixelChannel channel = sources[c]->channel;
        for (std::size_t i = 0; i < count; ++i)
            image.bytes[i * 4 + std::size_t(c)] = ChannelValue(pixels[i], channel);
    }
    return image;
}

RgbaImage PackChannels(const std::array<const Layer*, kLayerCount>& layers, const ChannelPacking& packing)
{
    return PackChannels(ViewsOf(layers), packing);
}

RgbaImage PackChannels(const Engine& e, const ChannelPacking& packing)
{
    return PackChannels({&e.pixels(0), &e.pixels(1), &e.pixels(2), &e.pixels(3)}, packing);
}

std::vector<std::uint8_t> ChannelBytes(LayerView pixels, PixelChannel channel)
{
    std::vector<std::uint8_t> grey(pixels.count());
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = ChannelValue(pixels[i], channel);
    return grey;
}

}  // namespace zirvane
