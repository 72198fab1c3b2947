// layerops/difference_emboss.cpp — the positive difference of a layer and a
// diagonally shifted copy of itself: a record only texture files hold (no page
// makes it; replay runs it).
#include "engine/core/records.h"
#include "layerops/layerops.h"

namespace zirvane {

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
    Record(e, MakeRecord(Opcode::DifferenceEmboss, {layer, a}));
}

}  // namespace zirvane
