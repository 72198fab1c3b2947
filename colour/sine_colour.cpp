// colour/sine_colour.cpp — one channel folded through a raised cosine, n periods over 0..255.
#include <cmath>

#include "colour/channel_map.h"
#include "colour/colour.h"
#include "engine/core/exact_maths.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

#if ZIRVANE_WIDE_VECTORS_BUILT
#include <immintrin.h>
#endif

namespace zirvane {
namespace {

#if ZIRVANE_WIDE_VECTORS_BUILT
bool HasByteShuffles()
{
    static const bool has = ZIRVANE_CPU_SUPPORTS("avx512bw") && ZIRVANE_CPU_SUPPORTS("avx512vbmi");
    return has;
}

// Sixteen pixels at a time through two 128-entry byte permutes, one for each
// half of the table, picked by each byte's top bit: every byte is looked up,
// the channel's bytes take their entry, the other two keep theirs and the top
// bytes are cleared.
ZIRVANE_TARGET("avx512bw,avx512vbmi")
void ChannelThroughByteTable(Layer& layer, int channel, const std::uint8_t* table, int firstRow, int endRow)
{
    const __m512i t0 = _mm512_loadu_si512(table), t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128), t3 = _mm512_loadu_si512(table + 192);
    const int byte = ChannelShift(channel) / 8;
    const __mmask64 channelBytes = 0x1111111111111111ull << byte, topBytes = 0x8888888888888888ull;
    for (int i = firstRow * kSide; i < endRow * kSide; i += 16) {
        const __m512i bytes = _mm512_loadu_si512(&layer[i]);
        const __m512i lowHalf = _mm512_permutex2var_epi8(t0, bytes, t1);
        const __m512i highHalf = _mm512_permutex2var_epi8(t2, bytes, t3);
        const __m512i entries = _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), lowHalf, highHalf);
        const __m512i replaced = _mm512_mask_blend_epi8(channelBytes, bytes, entries);
        _mm512_storeu_si512(&layer[i], _mm512_maskz_mov_epi8(~topBytes, replaced));
    }
}
#else
bool HasByteShuffles() { return false; }
void ChannelThroughByteTable(Layer&, int, const std::uint8_t*, int, int) {}
#endif

}  // namespace

void SineColour(Engine& e, int layer, int channel, int count)
{
    count &= 255;
    constexpr double kTwoPi = 6.283185307179586;
    std::array<std::uint32_t, 256> table{};
    double turns[256], cosines[256];
    for (int v = 0; v < 256; ++v)
        // The argument is formed in extended precision and only then rounded to
        // double: where count * v is an odd multiple of 64 the cosine is within
        // 1e-13 of zero, and this rounding fixes its sign (126 or 127).
        turns[v] = maths::ExtendedProduct(std::uint32_t(count * v), kTwoPi) / 256;
    maths::SinCosRow(turns, 256, nullptr, cosines);
    for (int v = 0; v < 256; ++v)
        table[v] = std::uint32_t(127.0 - 127.0 * cosines[v]);
    Layer& pixels = e.pixels(layer);
    if (HasByteShuffles()) {
        std::uint8_t bytes[256];
        for (int v = 0; v < 256; ++v)
            bytes[v] = std::uint8_t(table[v]);
        ForOwnRows([&](int firstRow, int endRow) { ChannelThroughByteTable(pixels, channel, bytes, firstRow, endRow); });
    } else {
        for (std::uint32_t& entry : table)
            entry <<= ChannelShift(channel);
        const std::uint32_t keep = ChannelMask(channel);
        ForOwnRows([&](int firstRow, int endRow) { LookUpChannel(pixels, channel, table, keep, firstRow, endRow); });
    }
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::SineColour, {layer, channel, count}));
}

}  // namespace zirvane
