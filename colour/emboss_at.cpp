// colour/emboss_at.cpp — emboss at side N with its stencil at +-s pixels, so
// that it spans the texels the stencil at 256 spans: one pixel to either side
// would see almost no difference at N and go flat grey.
#include <algorithm>
#include <cstring>
#include <memory>

#include "colour/colour_at.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

// Each byte's sum over three rows, into sums[reach..reach + rowBytes), with
// `reach` entries of padding at each end that carry the wrap: s pixels to
// the side are 4s bytes over.
inline void SumRowsAt(const unsigned char* ZIRVANE_RESTRICT above, const unsigned char* ZIRVANE_RESTRICT row,
                      const unsigned char* ZIRVANE_RESTRICT below, std::int16_t* ZIRVANE_RESTRICT sums, int rowBytes,
                      int reach)
{
    for (int k = 0; k < rowBytes; ++k)
        sums[k + reach] = std::int16_t(above[k] + row[k] + below[k]);
    for (int k = 0; k < reach; ++k) {
        sums[k] = sums[rowBytes + k];
        sums[rowBytes + reach + k] = sums[reach + k];
    }
}

// Right sums minus left sums around 128. The top byte of each word is 0 in
// every row, so its sums are 0 and `keep` clears its result.
inline void ReliefRowAt(const std::int16_t* ZIRVANE_RESTRICT sums, const unsigned char* ZIRVANE_RESTRICT keep,
                        unsigned char* ZIRVANE_RESTRICT dest, int rowBytes, int reach)
{
    for (int k = 0; k < rowBytes; ++k)
        dest[k] = static_cast<unsigned char>(
            std::clamp(std::int16_t(sums[k + 2 * reach] - sums[k] + 128), std::int16_t(0), std::int16_t(255)) &
            keep[k]);
}

// The layer in place, row after row: row y needs rows y - s and y + s as
// they were, so the last s rows done are held aside as they were (a ring of
// s rows), and so are the first s rows, which the last s rows need below them.
inline void EmbossRowsAt(std::uint32_t* pixels, int side, int scale, unsigned char* keep, std::int16_t* sums,
                         std::uint32_t* ring, std::uint32_t* first)
{
    const int rowBytes = 4 * side, reach = 4 * scale;
    auto row = [&](int y) { return pixels + std::size_t(y) * side; };
    auto bytes = [](const std::uint32_t* p) { return reinterpret_cast<const unsigned char*>(p); };
    for (int x = 0; x < side; ++x) {
        const std::uint32_t colour = 0xFFFFFFu;
        std::memcpy(keep + 4 * x, &colour, 4);
    }
    std::copy_n(pixels, std::size_t(scale) * side, first);
    for (int y = 0; y < side; ++y) {
        std::uint32_t* held = ring + std::size_t(y % scale) * side;  // row y - s as it was, when y >= s
        const std::uint32_t* above = y >= scale ? held : row(side + y - scale);
        const std::uint32_t* below = y + scale < side ? row(y + scale) : first + std::size_t(y + scale - side) * side;
        SumRowsAt(bytes(above), bytes(row(y)), bytes(below), sums, rowBytes, reach);
        std::copy_n(row(y), side, held);
        ReliefRowAt(sums, keep, reinterpret_cast<unsigned char*>(row(y)), rowBytes, reach);
    }
}

}  // namespace

void EmbossLayerAt(LayersAt& t, int layer)
{
    const int n = t.side, s = t.scale;
    const std::size_t rows = std::size_t(s) * std::size_t(n);
    const auto keep = std::make_unique_for_overwrite<unsigned char[]>(4 * std::size_t(n));
    const auto sums = std::make_unique_for_overwrite<std::int16_t[]>(4 * std::size_t(n) + 8 * std::size_t(s));
    const auto ring = std::make_unique_for_overwrite<std::uint32_t[]>(rows);
    const auto first = std::make_unique_for_overwrite<std::uint32_t[]>(rows);
    WidestVersion<EmbossRowsAt>()(t.pixels(layer), n, s, keep.get(), sums.get(), ring.get(), first.get());
}

}  // namespace zirvane
