// generators/envmap_at.cpp — envmap at side N: the spot's centre stays on
// texel (128, 128) and its slope is per texel, so a pixel's value is that of
// its distance in texels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "generators/generators_at.h"

namespace zirvane {
namespace {

// The value at squared offset q from the centre, in half pixels squared:
// the square root over 2s is the distance in texels (exact division).
inline int ValueAt(std::int64_t q, int s, double slope)
{
    const int v = int(255 - std::sqrt(double(q)) / (2 * s) * slope);
    return v < 0 ? 0 : v;
}

}  // namespace

// The square root, the product with the positive slope and the difference
// are each rounded to nearest, so the value never rises with the distance:
// it is at least k exactly up to one squared distance per k. Those 255
// bounds are found once by halving; a row then needs no square root: the
// offsets at or under each bound are counted down as the rows move away
// from the centre, and the row is runs of equal values.
void GenerateEnvmapAt(LayersAt& t, int layer, int type, int channel, int size)
{
    // Another type, possible only in a record, leaves the pixels as they are.
    if (type != 0 && type != 1)
        return;
    const int n = t.side, s = t.scale;
    const float k = type == 0 ? 1.0f : float(double(size) / 256 + 0.8);
    const double slope = double(k) * 2;

    // A pixel's offset from the centre in half pixels, h(X) - 2 s 128, has
    // the parity of s + 1 on both axes; offset index a stands for |offset| = 2a + parity.
    const int parity = (s + 1) & 1;
    auto offset = [n, s](int x) { return at::HalfPixels(x, s) - n; };
    const int half = std::abs(offset(0)) / 2 + 1;  // the largest |offset| is at pixel 0
    auto square = [parity](int a) { return std::int64_t(2 * a + parity) * (2 * a + parity); };
    const std::int64_t largest = 2 * square(half - 1);

    // bound[v]: the largest squared offset whose value is v or more. The
    // exact real bound is ((255 - v) 2s / slope)^2; the rounded steps move it
    // by a few units at most, so it is looked for from there.
    std::array<std::int64_t, 256> bound{};
    for (int v = 1; v <= 255; ++v) {
        const double r = (255 - v) * 2.0 * s / slope;
        std::int64_t q = std::min(std::int64_t(r * r), largest);
        while (q > 0 && ValueAt(q, s, slope) < v)
            --q;
        while (q < largest && ValueAt(q + 1, s, slope) >= v)
            ++q;
        bound[v] = q;
    }

    // within[v]: how many offset indices along a row have value v or more.
    std::array<int, 257> within{};
    std::fill(within.begin(), within.begin() + 256, half);
    int top = 255;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(half), 255), pixels(static_cast<std::size_t>(n));
    // Pixel columns left of `middle` have offsets below 0: their index falls by one a column.
    int middle = 0;
    while (middle < n && offset(middle) < 0)
        ++middle;
    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    for (int b = 0; b < half; ++b) {
        // The rows at offset +-(2b + parity): none, one or two.
        const int dy = 2 * b + parity;
        const int below = (n + s - 1 + dy) / 2, above = (n + s - 1 - dy) / 2;
        const bool hasBelow = below < n, hasAbove = above != below;
        const std::int64_t dy2 = std::int64_t(dy) * dy;
        // Each offset index that drops out of value v's reach takes v - 1,
        // the values above having been counted down first.
        for (int v = top; v >= 1; --v)
            while (within[v] > 0 && square(within[v] - 1) + dy2 > bound[v])
                line[--within[v]] = std::uint8_t(v - 1);
        while (top > 0 && within[top] == 0)
            --top;  // out of reach from here on
        const int a0 = std::abs(offset(0)) / 2;
        std::reverse_copy(line.begin() + (a0 - middle + 1), line.begin() + a0 + 1, pixels.begin());
        std::copy_n(line.begin() + offset(middle) / 2, n - middle, pixels.begin() + middle);
        std::array<int, 2> rows{};
        int rowCount = 0;
        if (hasAbove)
            rows[rowCount++] = above;
        if (hasBelow)
            rows[rowCount++] = below;
        for (int r = 0; r < rowCount; ++r) {
            std::uint32_t* out = t.pixels(layer) + std::size_t(rows[r]) * n;
            if (type == 0)
                for (int x = 0; x < n; ++x)
                    out[x] = pixels[x] * 0x010101u;
            else
                for (int x = 0; x < n; ++x)
                    out[x] = (out[x] & mask) | (std::uint32_t(pixels[x]) << shift);
        }
    }
}

}  // namespace zirvane
