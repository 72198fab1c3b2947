// definitions/resolution_blur.cpp — blur at side N: the P passes at 256 on
// the layer boxed down to 256, taken back up to N, in integers throughout.
//
// One pass at 256 weighs the columns -1, 0, +1 by 1, 6, 1 eighths: a variance
// of 1/4 texel squared along each axis, so after even one pass little of the
// detail finer than a texel is left. Literal P s^2 passes at N would cost
// O(P s^4) and floor P s^2 times (-15.5 levels at P = 3, s = 4). Here, per
// channel:
//  1. Each texel the mean of its s x s pixels, rounded half up.
//  2. The P passes at 256 on those texels, as the operation makes them: the
//     four edge neighbours and four times the centre, the sum shifted right
//     by 3. Their floors darken as they do at 256.
//  3. The result times (-1, 10, -1) along the rows and down the columns,
//     clamped to 0..255 levels, in 256ths of a level. Boxing a bilinear
//     interpolation back down to texels weighs them (1, 6, 1) / 8 along each
//     axis; this undoes it up to the fourth difference.
//  4. Each pixel between the four texels around its texel position: first
//     along the rows, a (2s - f) / (2s) + b f / (2s), each term rounded down,
//     where the pixel stands f of 2s steps past texel a; then so down the
//     columns; then rounded to the nearest level.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "definitions/resolution.h"

namespace zirvane {
namespace {

// The passes at 256 on one channel plane.
void FlooredPasses(std::vector<int>& plane, int passes)
{
    std::vector<int> next(plane.size());
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                auto at = [&](int dx, int dy) { return plane[((y + dy) & 255) * kSide + ((x + dx) & 255)]; };
                next[y * kSide + x] = (at(-1, 0) + at(0, 1) + at(0, -1) + at(1, 0) + 4 * at(0, 0)) >> 3;
            }
        plane.swap(next);
    }
}

// a (2s - f) / (2s) + b f / (2s), each term rounded down.
int Between(int a, int b, int f, int s) { return a * (2 * s - f) / (2 * s) + b * f / (2 * s); }

}  // namespace

void BlurAt(LayersAt& t, int layer, int passes)
{
    if (passes <= 0)
        return;
    const int n = t.side, s = t.scale;
    std::uint32_t* pixels = t.pixels(layer);
    const std::size_t count = std::size_t(n) * n;
    std::vector<std::uint32_t> result(count, 0u);
    for (int shift = 0; shift <= 16; shift += 8) {
        auto channel = [&](std::size_t i) { return int((pixels[i] >> shift) & 255); };
        std::vector<int> texels(kPixels);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                int sum = 0;
                for (int dy = 0; dy < s; ++dy)
                    for (int dx = 0; dx < s; ++dx)
                        sum += channel(std::size_t(y * s + dy) * n + std::size_t(x * s + dx));
                texels[y * kSide + x] = (sum + s * s / 2) / (s * s);
            }
        FlooredPasses(texels, passes);
        if (s == 1) {
            for (std::size_t i = 0; i < count; ++i)
                result[i] |= std::uint32_t(texels[i]) << shift;
            continue;
        }

        std::vector<int> sharp(kPixels);
        const int weights[3] = {-1, 10, -1};
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += weights[dy + 1] * weights[dx + 1] * texels[((y + dy) & 255) * kSide + ((x + dx) & 255)];
                sharp[y * kSide + x] = 4 * std::clamp(sum, 0, 255 * 64);
            }

        for (int y = 0; y < n; ++y) {
            const int hy = HalfPixels(y, s), ty = FloorDiv(hy, 2 * s), fy = hy - 2 * s * ty;
            for (int x = 0; x < n; ++x) {
                const int hx = HalfPixels(x, s), tx = FloorDiv(hx, 2 * s), fx = hx - 2 * s * tx;
                auto at = [&](int dx, int dy) { return sharp[((ty + dy) & 255) * kSide + ((tx + dx) & 255)]; };
                const int above = Between(at(0, 0), at(1, 0), fx, s), below = Between(at(0, 1), at(1, 1), fx, s);
                const int level = (Between(above, below, fy, s) + 128) >> 8;
                result[std::size_t(y) * n + x] |= std::uint32_t(level) << shift;
            }
        }
    }
    std::copy(result.begin(), result.end(), pixels);
}

}  // namespace zirvane
