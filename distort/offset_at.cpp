// distort/offset_at.cpp — offset at side N: a cyclic shift by the offsets in
// texels, s pixels each.
#include <algorithm>
#include <memory>
#include <numeric>

#include "distort/distort_at.h"

namespace zirvane {

void OffsetLayerAt(LayersAt& t, int layer, int xOffset, int yOffset)
{
    const int n = t.side, s = t.scale, mask = n - 1;
    const int x0 = (s * xOffset) & mask;
    const int y0 = (s * yOffset) & mask;
    if (x0 == 0 && y0 == 0)
        return;
    std::uint32_t* pixels = t.pixels(layer);
    auto row = [&](int y) { return pixels + std::size_t(y) * n; };
    // New row y is old row y + y0 turned left by x0 columns. A 4096 layer is
    // 64 MiB, so the rows move in place, one cycle of the row shift at a time,
    // with one row held aside: each row is read once and written once.
    const auto held = std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t(n));
    auto turned = [&](const std::uint32_t* from, std::uint32_t* to) {
        std::copy(from + x0, from + n, to);
        std::copy(from, from + x0, to + (n - x0));
    };
    const int cycles = std::gcd(y0, n);
    for (int start = 0; start < cycles; ++start) {
        std::copy_n(row(start), n, held.get());
        int y = start;
        for (int next = (y + y0) & mask; next != start; y = next, next = (y + y0) & mask)
            turned(row(next), row(y));
        turned(held.get(), row(y));
    }
}

}  // namespace zirvane
