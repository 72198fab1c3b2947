// layerops/copy_exchange.cpp — moving one channel into another, of the same
// layer or of another, by copy or by swap.
#include "engine/records.h"
#include "layerops/layerops.h"

namespace zirvane {

// Both work pixel by pixel: every pixel's new value depends only on the old
// values of that same pixel, so reading them before writing it gives what
// taking whole channels into scratch buffers first would give, also when
// both channels lie in one layer.

void CopyChannel(Engine& e, int layer, int channel, int sourceLayer, int sourceChannel)
{
    const int d = ChannelShift(channel);
    const int s = ChannelShift(sourceChannel);
    const std::uint32_t keep = ChannelMask(channel);
    Layer& out = e.pixels(layer);
    const Layer& in = e.pixels(sourceLayer);
    for (int i = 0; i < kPixels; ++i) {
        const std::uint32_t taken = ((in[i] >> s) & 255) << d;
        out[i] = (out[i] & keep) | taken;
    }
    ShowLayer(e, layer);
    Record(e, {23, std::uint8_t(layer), std::uint8_t(channel), std::uint8_t(sourceLayer),
               std::uint8_t(sourceChannel)});
}

void ExchangeChannels(Engine& e, int layer1, int channel1, int layer2, int channel2)
{
    const int s1 = ChannelShift(channel1);
    const int s2 = ChannelShift(channel2);
    const std::uint32_t keep1 = ChannelMask(channel1);
    const std::uint32_t keep2 = ChannelMask(channel2);
    Layer& first = e.pixels(layer1);
    Layer& second = e.pixels(layer2);
    for (int i = 0; i < kPixels; ++i) {
        const std::uint32_t into1 = ((second[i] >> s2) & 255) << s1;
        const std::uint32_t into2 = ((first[i] >> s1) & 255) << s2;
        first[i] = (first[i] & keep1) | into1;
        // Read again: when both channels lie in one layer, the second write
        // must keep the first.
        second[i] = (second[i] & keep2) | into2;
    }
    ShowLayer(e, layer1);
    ShowLayer(e, layer2);
    Record(e, {20, std::uint8_t(layer1), std::uint8_t(channel1), std::uint8_t(layer2), std::uint8_t(channel2)});
}

}  // namespace zirvane
