// layerops/mix.cpp — blending a second layer into the first, by one weight for
// the whole layer or by a weight per pixel taken from a map channel.
#include <cstring>

#include "engine/core/blend_rows.h"
#include "engine/core/lanes.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"
#include "layerops/layerops.h"

namespace zirvane {

namespace {

// One row of a mix in place, byte by byte: each byte is the sum of its
// entries in the two multiply rows, worked out as high halves of 16-bit
// products (see BlendRowOf). The top byte of layer 1 keeps its value
// (`colourBytes` is 0xFF for the colour bytes of a word in memory order, 0 for
// the top byte). A byte is read and written at the same place only, so layer 2
// may be layer 1 itself.
inline void MixRow(std::uint8_t* p, const std::uint8_t* q, BlendRow keep, BlendRow take, const std::uint8_t* colourBytes)
{
    ZIRVANE_INDEPENDENT_ELEMENTS
    for (int k = 0; k < kSide * 4; ++k) {
        const std::uint8_t mixed = std::uint8_t(MulHigh(p[k], keep.multiplier) + MulHigh(q[k], take.multiplier));
        p[k] = std::uint8_t((mixed & colourBytes[k]) | (p[k] & ~colourBytes[k]));
    }
}

inline void MixRows(Layer& out, const Layer& in, BlendRow keep, BlendRow take, const std::uint8_t* colourBytes,
                    int firstRow, int endRow)
{
    for (int y = firstRow; y < endRow; ++y)
        MixRow(reinterpret_cast<std::uint8_t*>(&out[y * kSide]), reinterpret_cast<const std::uint8_t*>(&in[y * kSide]),
               keep, take, colourBytes);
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
    constexpr std::uint32_t colour = 0xFFFFFFu;
    std::uint8_t colourBytes[kSide * 4];
    for (int x = 0; x < kSide; ++x)
        std::memcpy(colourBytes + 4 * x, &colour, 4);
    const auto mixRows = WidestVersion<MixRows>();
    ForLightRowBands([&](int firstRow, int endRow) { mixRows(out, in, keep, take, colourBytes, firstRow, endRow); });
    ShowLayer(e, layer1);
    Record(e, MakeRecord(Opcode::Mix, {layer1, layer2, amount}));
}

namespace {

// Eight pixels at a time: their words, and each word as two 16-bit lanes.
using EightPixels = Lanes<std::uint32_t, 8>;
using EightPixelLanes = Lanes<std::uint16_t, 16>;

// All eight pixels are read before any is written, so layer 2 or the map may
// be layer 1 itself.
ZIRVANE_VECTOR_CLONES
void MixByMap(std::uint32_t* out, const std::uint32_t* in, const std::uint32_t* map, int shift, int firstRow,
              int endRow)
{
    constexpr int kStep = sizeof(EightPixels) / sizeof(std::uint32_t);
    for (int i = firstRow * kSide; i < endRow * kSide; i += kStep) {
        EightPixels mapped, first, second;
        LoadLanes(mapped, map + i);
        LoadLanes(first, out + i);
        LoadLanes(second, in + i);
        const EightPixels weight = 255 - ((mapped >> shift) & 255);
        // Each pixel's weight m in both 16-bit halves of its word, beside its
        // two bytes in each lane. (256 - m) a + m b = 256 a + m (b - a) lies in
        // 0..65280, so lane arithmetic that wraps modulo 65536 still gives it
        // exactly; it equals a + (m / 256)(b - a) truncated, every step of
        // which is exact.
        const auto m = EightPixelLanes(weight | weight << 16);
        const auto a = EightPixelLanes(first);
        const auto b = EightPixelLanes(second);
        const EightPixelLanes low = (((a & 0xFF) << 8) + m * ((b & 0xFF) - (a & 0xFF))) >> 8;
        const EightPixelLanes high = ((a & 0xFF00) + m * ((b >> 8) - (a >> 8))) & 0xFF00;
        StoreLanes(out + i, EightPixels(low | high) & 0xFFFFFFu);
    }
}

}  // namespace

void MixLayersByMap(Engine& e, int layer1, int layer2, int dataLayer, int dataChannel)
{
    std::uint32_t* out = e.pixels(layer1).data();
    const std::uint32_t* in = e.pixels(layer2).data();
    const std::uint32_t* map = e.pixels(dataLayer).data();
    const int shift = ChannelShift(dataChannel);
    ForLightRowBands([&](int firstRow, int endRow) { MixByMap(out, in, map, shift, firstRow, endRow); });
    Record(e, MakeRecord(Opcode::MixByMap, {layer1, layer2, dataLayer, dataChannel}));
    ShowLayer(e, layer1);
}

}  // namespace zirvane
