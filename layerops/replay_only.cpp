// layerops/replay_only.cpp — two operations that only texture files hold:
// no page makes them, replay runs them.
#include <cstring>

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

namespace {

// out = max(0, q - p) byte by byte: a saturating subtraction, which the
// compiler turns into one vector instruction per 16 bytes. The top bytes are
// 0 in both, so they stay 0.
void PositiveDifference(const std::uint8_t* p, const std::uint8_t* q, std::uint8_t* out, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = q[i] > p[i] ? std::uint8_t(q[i] - p[i]) : 0;
}

}  // namespace

void DifferenceEmboss(Engine& e, int layer, int a)
{
    Layer& pixels = e.pixels(layer);
    Layer& out = e.pixels(kScratchA);
    // a rows down and a columns right, wrapping over the layer as one run of
    // words: the pixels before kPixels - d pair with the pixels from d on, the
    // rest with the start of the layer.
    const int d = (257 * a) & (kPixels - 1);
    const auto* in = reinterpret_cast<const std::uint8_t*>(pixels.data());
    auto* result = reinterpret_cast<std::uint8_t*>(out.data());
    PositiveDifference(in, in + 4 * d, result, 4 * (kPixels - d));
    PositiveDifference(in + 4 * (kPixels - d), in, result + 4 * (kPixels - d), 4 * d);
    pixels = out;
    ShowLayer(e, layer);
    Record(e, {14, std::uint8_t(layer), std::uint8_t(a)});
}

}  // namespace zirvane
