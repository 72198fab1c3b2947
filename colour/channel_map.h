// Per-value remaps shared by the colour operations, written as loops the
// compiler can vectorise.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/vector_clones.h"

namespace zirvane {

// floor((256 low + v (high - low)) / 256) for v in 0..255, the ramp of scale
// and colorize. The true value lies in 0..65280, so 16-bit arithmetic that
// wraps on the way gives it exactly.
struct LinearRamp {
    std::uint16_t base, slope;
    LinearRamp(int low, int high) : base(std::uint16_t(256 * low)), slope(std::uint16_t(high - low)) {}
    std::uint32_t operator()(std::uint16_t v) const { return std::uint16_t(base + std::uint16_t(v * slope)) >> 8; }
};

// Replaces the channel at `Shift` of every pixel of rows firstRow..endRow-1
// by newValue(value); the other two channels stay and the top byte is cleared.
template <int Shift, typename NewValue>
void MapChannelAt(Layer& layer, NewValue newValue, int firstRow, int endRow)
{
    constexpr std::uint32_t keep = 0xFFFFFFu - (0xFFu << Shift);
    std::uint32_t* pixels = layer.data();
    for (int i = firstRow * kSide; i < endRow * kSide; ++i)
        pixels[i] = (pixels[i] & keep) | newValue(std::uint16_t((pixels[i] >> Shift) & 255)) << Shift;
}

template <typename NewValue>
void MapChannel(Layer& layer, int channel, NewValue newValue, int firstRow, int endRow)
{
    switch (ChannelShift(channel)) {
    case 16: MapChannelAt<16>(layer, newValue, firstRow, endRow); break;
    case 8: MapChannelAt<8>(layer, newValue, firstRow, endRow); break;
    default: MapChannelAt<0>(layer, newValue, firstRow, endRow); break;
    }
}

// Every pixel of rows firstRow..endRow-1 becomes (pixel & keep) | table[its byte of `channel`]. The byte
// is read straight from memory as the index (a word's bytes are B, G, R, top
// from the lowest address up), so a pixel costs two loads from the layer, a
// table load and a store, and the loop is unrolled so that several pixels are
// in flight.
ZIRVANE_SCALAR_LOOPS
inline void LookUpChannel(Layer& layer, int channel, const std::array<std::uint32_t, 256>& table, std::uint32_t keep,
                          int firstRow, int endRow)
{
    static_assert(std::endian::native == std::endian::little);
    const int byte = ChannelShift(channel) / 8;
    const auto* bytes = reinterpret_cast<const unsigned char*>(layer.data());
    ZIRVANE_UNROLL_8
    for (int i = firstRow * kSide; i < endRow * kSide; ++i)
        layer[i] = (layer[i] & keep) | table[bytes[4 * i + byte]];
}

// Replaces every colour byte v of every pixel of rows firstRow..endRow-1 by map(v), which gets and
// returns 16-bit values so the compiler keeps them 16 bits wide; the top byte
// is cleared. Works through the layer's bytes a row at a time, so `map` runs
// on many bytes at once.
template <typename Map>
void MapColourBytes(Layer& layer, Map map, int firstRow, int endRow)
{
    // The byte order of a pixel word in memory is B, G, R, top.
    constexpr std::uint32_t colour = 0xFFFFFFu;
    unsigned char keep[kSide * 4];
    for (int x = 0; x < kSide; ++x)
        std::memcpy(keep + 4 * x, &colour, 4);
    for (int y = firstRow; y < endRow; ++y) {
        auto* bytes = reinterpret_cast<unsigned char*>(&layer[y * kSide]);
        for (int k = 0; k < kSide * 4; ++k)
            bytes[k] = static_cast<unsigned char>(map(static_cast<std::int16_t>(bytes[k])) & keep[k]);
    }
}

}  // namespace zirvane
