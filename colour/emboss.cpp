// colour/emboss.cpp — horizontal relief: right column minus left column,
// summed over three rows, around 128, wrapping at every edge.
#include <algorithm>
#include <cstring>

#include "colour/colour.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

constexpr int kRowBytes = kSide * 4;

// One row: each byte's sum over rows y-1..y+1, taken byte by byte along the
// row, so one pixel to the side is four bytes over; one pixel of padding at
// each end carries the wrap. `keep` holds 0xFF for the colour bytes of a
// pixel word in memory order and 0 for its top byte, which is cleared.
inline void EmbossRow(const unsigned char* ZIRVANE_RESTRICT above, const unsigned char* ZIRVANE_RESTRICT row,
               const unsigned char* ZIRVANE_RESTRICT below, const unsigned char* ZIRVANE_RESTRICT keep,
               unsigned char* ZIRVANE_RESTRICT dest)
{
    std::int16_t sums[kRowBytes + 8];
    for (int k = 0; k < kRowBytes; ++k)
        sums[k + 4] = std::int16_t(above[k] + row[k] + below[k]);
    for (int k = 0; k < 4; ++k) {
        sums[k] = sums[kRowBytes + k];
        sums[kRowBytes + 4 + k] = sums[4 + k];
    }
    for (int k = 0; k < kRowBytes; ++k)
        dest[k] = static_cast<unsigned char>(
            std::clamp(std::int16_t(sums[k + 8] - sums[k] + 128), std::int16_t(0), std::int16_t(255)) & keep[k]);
}

inline void EmbossRows(const Layer& in, Layer& out, int firstRow, int endRow)
{
    unsigned char keep[kRowBytes];
    for (int x = 0; x < kSide; ++x) {
        const std::uint32_t colour = 0xFFFFFFu;
        std::memcpy(keep + 4 * x, &colour, 4);
    }
    for (int y = firstRow; y < endRow; ++y)
        EmbossRow(reinterpret_cast<const unsigned char*>(&in[((y - 1) & 255) * kSide]),
                  reinterpret_cast<const unsigned char*>(&in[y * kSide]),
                  reinterpret_cast<const unsigned char*>(&in[((y + 1) & 255) * kSide]), keep,
                  reinterpret_cast<unsigned char*>(&out[y * kSide]));
}

}  // namespace

void EmbossLayer(Engine& e, int layer)
{
    const Layer& in = e.pixels(layer);
    Layer& out = e.pixels(kScratchA);
    const auto embossRows = WidestVersion<EmbossRows>();
    ForLightRowBands([&](int firstRow, int endRow) { embossRows(in, out, firstRow, endRow); });
    CopyLayerInRowBands(out, e.pixels(layer));
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Emboss, {layer}));
}

}  // namespace zirvane
