// layerops/mix.cpp — blending a second layer into the first, by one weight for
// the whole layer or by a weight per pixel taken from a map channel.
#include <array>
#include <cstring>

#include "engine/records.h"
#include "layerops/layerops.h"
#include "layerops/pixel_lanes.h"

namespace zirvane {

void MixLayers(Engine& e, int layer1, int layer2, int amount)
{
    // Layer 1 takes multiply row r, layer 2 row 127 - r. Row 127 gives v - 1,
    // so neither end of the slider reproduces a layer exactly; the sum of the
    // two rows stays at or below 254 and needs no clamp.
    const int r = (amount & 255) >> 1;
    // Local copies of the two rows: the compiler then knows the pixel stores
    // cannot change them and keeps the lookups moving.
    std::array<std::uint8_t, 256> keep, take;
    std::memcpy(keep.data(), &e.BlendTables[r * 256], 256);
    std::memcpy(take.data(), &e.BlendTables[(127 - r) * 256], 256);
    Layer& out = e.pixels(layer1);
    const Layer& in = e.pixels(layer2);
    for (int i = 0; i < kPixels; ++i) {
        const std::uint32_t p = out[i];
        const std::uint32_t q = in[i];
        const std::uint32_t red = keep[(p >> 16) & 255] + take[(q >> 16) & 255];
        const std::uint32_t green = keep[(p >> 8) & 255] + take[(q >> 8) & 255];
        const std::uint32_t blue = keep[p & 255] + take[q & 255];
        out[i] = (p & 0xFF000000u) | red << 16 | green << 8 | blue;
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
