// layerops/copy_exchange.cpp — moving one channel into another, of the same
// layer or of another, by copy or by swap.
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"
#include "layerops/layerops.h"

namespace zirvane {

// Both work pixel by pixel: every pixel's new value depends only on the old
// values of that same pixel, so reading them before writing it gives what
// taking whole channels into scratch buffers first would give, also when
// both channels lie in one layer.

namespace {

inline void CopyPixels(Layer& out, const Layer& in, int d, int s, int firstRow, int endRow)
{
    const std::uint32_t keep = 0xFFFFFFu - (0xFFu << d);
    for (int i = firstRow * kSide; i < endRow * kSide; ++i) {
        const std::uint32_t taken = ((in[i] >> s) & 255) << d;
        out[i] = (out[i] & keep) | taken;
    }
}

inline void ExchangePixels(Layer& first, Layer& second, int s1, int s2, int firstRow, int endRow)
{
    const std::uint32_t keep1 = 0xFFFFFFu - (0xFFu << s1);
    const std::uint32_t keep2 = 0xFFFFFFu - (0xFFu << s2);
    for (int i = firstRow * kSide; i < endRow * kSide; ++i) {
        const std::uint32_t into1 = ((second[i] >> s2) & 255) << s1;
        const std::uint32_t into2 = ((first[i] >> s1) & 255) << s2;
        first[i] = (first[i] & keep1) | into1;
        // Read again: when both channels lie in one layer, the second write
        // must keep the first.
        second[i] = (second[i] & keep2) | into2;
    }
}

}  // namespace

void CopyChannel(Engine& e, int layer, int channel, int sourceLayer, int sourceChannel)
{
    const auto copyRows = WidestVersion<CopyPixels>();
    Layer& out = e.pixels(layer);
    const Layer& in = e.pixels(sourceLayer);
    const int d = ChannelShift(channel), s = ChannelShift(sourceChannel);
    ForLightRowBands([&](int firstRow, int endRow) { copyRows(out, in, d, s, firstRow, endRow); });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Copy, {layer, channel, sourceLayer, sourceChannel}));
}

void ExchangeChannels(Engine& e, int layer1, int channel1, int layer2, int channel2)
{
    const auto exchangeRows = WidestVersion<ExchangePixels>();
    Layer& first = e.pixels(layer1);
    Layer& second = e.pixels(layer2);
    const int s1 = ChannelShift(channel1), s2 = ChannelShift(channel2);
    ForLightRowBands([&](int firstRow, int endRow) { exchangeRows(first, second, s1, s2, firstRow, endRow); });
    ShowLayer(e, layer1);
    ShowLayer(e, layer2);
    Record(e, MakeRecord(Opcode::Exchange, {layer1, channel1, layer2, channel2}));
}

}  // namespace zirvane
