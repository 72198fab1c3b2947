// layerops/replay_only.cpp — two operations that only texture files hold:
// no page makes them, replay runs them.
#include <algorithm>

#include "engine/records.h"
#include "layerops/layerops.h"

namespace zirvane {

void ChannelToGrey(Engine& e, int layer, int channel)
{
    const int shift = ChannelShift(channel);
    for (std::uint32_t& p : e.pixels(layer))
        p = ((p >> shift) & 255) * 0x010101u;
    ShowLayer(e, layer);
    Record(e, {21, std::uint8_t(layer), std::uint8_t(channel)});
}

void DifferenceEmboss(Engine& e, int layer, int a)
{
    const Layer& in = e.pixels(layer);
    Layer& out = e.pixels(kScratchA);
    // a rows down and a columns right, wrapping over the layer as one run of words.
    const int d = 257 * a;
    for (int i = 0; i < kPixels; ++i) {
        const std::uint32_t p = in[i];
        const std::uint32_t q = in[(i + d) & (kPixels - 1)];
        std::uint32_t v = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int diff = int((q >> shift) & 255) - int((p >> shift) & 255);
            v |= std::uint32_t(std::max(diff, 0)) << shift;
        }
        out[i] = v;
    }
    e.pixels(layer) = out;
    ShowLayer(e, layer);
    Record(e, {14, std::uint8_t(layer), std::uint8_t(a)});
}

}  // namespace zirvane
