// layerops/mix.cpp — blending a second layer into the first, by one weight for
// the whole layer or by a weight per pixel taken from a map channel.
#include "engine/blend_rows.h"
#include "engine/records.h"
#include "engine/vector_clones.h"
#include "layerops/layerops.h"
#include "layerops/pixel_lanes.h"

namespace zirvane {

namespace {

// One row of a mix, byte by byte: each byte is the sum of its entries in the
// two multiply rows, worked out as high halves of 16-bit products (see
// BlendRowOf). The two inputs may be the same row; the result goes to a row
// of its own.
ZIRVANE_VECTOR_CLONES
void MixRow(const std::uint8_t* __restrict p, const std::uint8_t* __restrict q, BlendRow keep, BlendRow take,
            std::uint8_t* __restrict mixed)
{
    for (int k = 0; k < kSide * 4; ++k)
        mixed[k] = std::uint8_t(MulHigh(p[k], keep.multiplier) + MulHigh(q[k], take.multiplier));
}

}  // namespace

void MixLayers(Engine& e, int layer1, int layer2, int amount)
{
    // Layer 1 takes multiply row r, layer 2 row 127 - r. Row 127 gives v - 1,
    // so neither end of the slider reproduces a layer exactly; the sum of the
    // two rows stays at or below 254 and needs no clamp.
    const int r = (amount & 255) >> 1;
    const BlendRow keep = BlendRowOf(r), take = BlendRowOf(127 - r);
    Layer& out = e.pixels(layer1);
    const Layer& in = e.pixels(layer2);
    std::uint32_t mixed[kSide];
    for (int y = 0; y < kSide; ++y) {
        std::uint32_t* row = &out[y * kSide];
        MixRow(reinterpret_cast<const std::uint8_t*>(row), reinterpret_cast<const std::uint8_t*>(&in[y * kSide]), keep,
               take, reinterpret_cast<std::uint8_t*>(mixed));
        // The top byte of layer 1 keeps its value.
        for (int x = 0; x < kSide; ++x)
            row[x] = (row[x] & 0xFF000000u) | (mixed[x] & 0xFFFFFFu);
    }
    ShowLayer(e, layer1);
    Record(e, {24, std::uint8_t(layer1), std::uint8_t(layer2), std::uint8_t(amount)});
}

void MixLayersByMap(Engine& e, int layer1, int layer2, int dataLayer, int dataChannel)
{
    const int shift = ChannelShift(dataChannel);
    std::uint32_t* out = e.pixels(layer1).data();
    const std::uint32_t* in = e.pixels(layer2).data();
    const std::uint32_t* map = e.pixels(dataLayer).data();
    // Four pixels at a time, all read before any is written, so layer 2 or the
    // map may be layer 1 itself.
    for (int i = 0; i < kPixels; i += kLanePixels) {
        const PixelLanes weight = 255 - ((LoadLanes<PixelLanes>(map + i) >> shift) & 255);
        // Each pixel's weight m in both 16-bit halves of its word, beside its
        // two bytes in each lane. (256 - m) a + m b = 256 a + m (b - a) lies in
        // 0..65280, so lane arithmetic that wraps modulo 65536 still gives it
        // exactly; it equals a + (m / 256)(b - a) truncated, every step of
        // which is exact.
        const WordLanes m = reinterpret_cast<WordLanes>(weight | weight << 16);
        const WordLanes a = LoadLanes<WordLanes>(out + i);
        const WordLanes b = LoadLanes<WordLanes>(in + i);
        const WordLanes low = (((a & 0xFF) << 8) + m * ((b & 0xFF) - (a & 0xFF))) >> 8;
        const WordLanes high = ((a & 0xFF00) + m * ((b >> 8) - (a >> 8))) & 0xFF00;
        StoreColourLanes(out + i, low | high);
    }
    Record(e, {38, std::uint8_t(layer1), std::uint8_t(layer2), std::uint8_t(dataLayer), std::uint8_t(dataChannel)});
    ShowLayer(e, layer1);
}

}  // namespace zirvane
