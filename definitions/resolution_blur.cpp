// definitions/resolution_blur.cpp — blur at side N: P passes of the
// five-point kernel at 256 as one blur at N of the same spread, plus the
// darkening the passes' floors cause, in integers throughout.
//
// One pass at 256 weighs the columns -1, 0, +1 by 1, 6, 1 eighths: a variance
// of 1/4 texel squared along each axis, so P passes spread P / 4 texels
// squared, P s^2 / 4 pixels squared at N. Literal P s^2 passes at N would
// cost O(P s^4) and floor P s^2 times (-15.5 levels at P = 3, s = 4). Here:
//  1. The blur at N, in 16.16 fixed point: three passes of an extended box
//     along each axis (a running sum of 2r + 1 pixels and the two next ones
//     at weight alpha), each of variance P s^2 / 12, so the six passes give
//     exactly P s^2 / 4 along each axis (alpha to 2^-16). Its cost does not
//     depend on P.
//  2. The darkening: the layer boxed down to 256 (each texel the rounded mean
//     of its s x s pixels) through the P passes with their floors, and through
//     the same passes kept in 40.24 fixed point; the difference, per texel and
//     channel, is what the floors took. Its cost does not depend on N.
//  3. The result: the blur at N less the darkening, interpolated bilinearly
//     at each pixel's texel position, rounded to the nearest level.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "definitions/resolution.h"

namespace zirvane {
namespace {

constexpr int kFraction = 16;  // the blur at N
constexpr int kFineFraction = 24;  // the passes at 256 without their floors

// The passes at 256 on one channel plane, as the operation makes them: the
// four edge neighbours and four times the centre, the sum shifted right by 3.
void FlooredPasses(std::vector<std::int64_t>& plane, int passes)
{
    std::vector<std::int64_t> next(plane.size());
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                auto at = [&](int dx, int dy) { return plane[((y + dy) & 255) * kSide + ((x + dx) & 255)]; };
                next[y * kSide + x] = (at(-1, 0) + at(0, 1) + at(0, -1) + at(1, 0) + 4 * at(0, 0)) >> 3;
            }
        plane.swap(next);
    }
}

// The same passes in 40.24 fixed point, each sum divided by 8 to nearest.
void FinePasses(std::vector<std::int64_t>& plane, int passes)
{
    std::vector<std::int64_t> next(plane.size());
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                auto at = [&](int dx, int dy) { return plane[((y + dy) & 255) * kSide + ((x + dx) & 255)]; };
                next[y * kSide + x] = (at(-1, 0) + at(0, 1) + at(0, -1) + at(1, 0) + 4 * at(0, 0) + 4) >> 3;
            }
        plane.swap(next);
    }
}

inline std::int64_t FloorDivide(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// One extended box: weight 1 (2^16) on offsets -r..r and alpha (weight / 2^16) on -r-1 and r+1.
struct ExtendedBox {
    int radius;
    std::int64_t edgeWeight;
};

// The box of variance P s^2 / 12 pixels squared. With q = P s^2, r is the
// largest with r (r + 1) / 3 <= q / 12, and alpha solves
//   (r (r + 1) (2r + 1) / 3 + 2 alpha (r + 1)^2) / (2r + 1 + 2 alpha) = q / 12,
// alpha = (q (2r + 1) - 4 r (r + 1) (2r + 1)) / (24 (r + 1)^2 - 2q), in [0, 1),
// rounded to nearest in units of 2^-16.
ExtendedBox BoxOfVariance(std::int64_t q)
{
    std::int64_t r = 0;
    while (4 * (r + 1) * (r + 2) <= q)
        ++r;
    const std::int64_t numerator = q * (2 * r + 1) - 4 * r * (r + 1) * (2 * r + 1);
    const std::int64_t denominator = 24 * (r + 1) * (r + 1) - 2 * q;
    return {int(r), (numerator * (std::int64_t(1) << kFraction) * 2 + denominator) / (2 * denominator)};
}

// One extended box along rows (`stride` 1) or columns (`stride` N) of a
// plane N x N, wrapping, each result divided by the weights to nearest.
void BoxPass(std::vector<std::int64_t>& plane, int side, bool alongColumns, const ExtendedBox& box)
{
    const std::int64_t one = std::int64_t(1) << kFraction;
    const std::int64_t weights = one * (2 * box.radius + 1) + 2 * box.edgeWeight;
    std::vector<std::int64_t> next(plane.size()), line(static_cast<std::size_t>(side)), sums(static_cast<std::size_t>(side) + 1);
    for (int a = 0; a < side; ++a) {
        auto index = [&](int b) { return alongColumns ? std::size_t(b) * side + a : std::size_t(a) * side + b; };
        for (int b = 0; b < side; ++b)
            line[b] = plane[index(b)];
        // Running sums over the line, so each window costs two reads whatever its width.
        sums[0] = 0;
        for (int b = 0; b < side; ++b)
            sums[b + 1] = sums[b] + line[b];
        // The sum of `length` pixels from `from` on, wrapping; length <= side.
        auto window = [&](int from, int length) {
            from = ((from % side) + side) % side;
            if (from + length <= side)
                return sums[from + length] - sums[from];
            return sums[side] - sums[from] + sums[from + length - side];
        };
        for (int b = 0; b < side; ++b) {
            const int r = box.radius;
            const std::int64_t inner = window(b - r, 2 * r + 1);
            const std::int64_t edges = line[((b - r - 1) % side + side) % side] + line[(b + r + 1) % side];
            next[index(b)] = (inner * one + edges * box.edgeWeight + weights / 2) / weights;
        }
    }
    plane.swap(next);
}

}  // namespace

void BlurAt(LayersAt& t, int layer, int passes)
{
    if (passes <= 0)
        return;
    const int n = t.side, s = t.scale;
    std::uint32_t* pixels = t.pixels(layer);
    const std::size_t count = std::size_t(n) * n;
    for (int shift = 0; shift <= 16; shift += 8) {
        auto channel = [&](std::size_t i) { return std::int64_t((pixels[i] >> shift) & 255); };
        std::vector<int> result(count);
        if (s == 1) {
            std::vector<std::int64_t> plane(count);
            for (std::size_t i = 0; i < count; ++i)
                plane[i] = channel(i);
            FlooredPasses(plane, passes);
            for (std::size_t i = 0; i < count; ++i)
                result[i] = int(plane[i]);
        } else {
            // 2. What the floors of the passes take, per texel, in 40.24.
            std::vector<std::int64_t> floored(kPixels), fine(kPixels);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    std::int64_t sum = 0;
                    for (int dy = 0; dy < s; ++dy)
                        for (int dx = 0; dx < s; ++dx)
                            sum += channel(std::size_t(y * s + dy) * n + std::size_t(x * s + dx));
                    floored[y * kSide + x] = (sum + s * s / 2) / (s * s);
                    fine[y * kSide + x] = floored[y * kSide + x] << kFineFraction;
                }
            FlooredPasses(floored, passes);
            FinePasses(fine, passes);
            std::vector<std::int64_t> darkening(kPixels);
            for (int i = 0; i < kPixels; ++i)
                darkening[i] = fine[i] - (floored[i] << kFineFraction);

            // 1. The blur at N.
            std::vector<std::int64_t> plane(count);
            for (std::size_t i = 0; i < count; ++i)
                plane[i] = channel(i) << kFraction;
            const ExtendedBox box = BoxOfVariance(std::int64_t(passes) * s * s);
            for (int k = 0; k < 3; ++k)
                BoxPass(plane, n, false, box);
            for (int k = 0; k < 3; ++k)
                BoxPass(plane, n, true, box);

            // 3. The blur less the darkening between the four texels around
            // the pixel's position, weights in 1 / (2s) of a texel.
            for (int y = 0; y < n; ++y) {
                const int hy = HalfPixels(y, s), y0 = FloorDiv(hy, 2 * s), fy = hy - 2 * s * y0;
                for (int x = 0; x < n; ++x) {
                    const int hx = HalfPixels(x, s), x0 = FloorDiv(hx, 2 * s), fx = hx - 2 * s * x0;
                    auto d = [&](int tx, int ty) { return darkening[(ty & 255) * kSide + (tx & 255)]; };
                    const std::int64_t weighted = d(x0, y0) * (2 * s - fx) * (2 * s - fy) +
                                                  d(x0 + 1, y0) * fx * (2 * s - fy) +
                                                  d(x0, y0 + 1) * (2 * s - fx) * fy + d(x0 + 1, y0 + 1) * fx * fy;
                    // Down to 16.16, to nearest.
                    const std::int64_t units = std::int64_t(4) * s * s << (kFineFraction - kFraction);
                    const std::int64_t dark = FloorDivide(weighted + units / 2, units);
                    const std::size_t i = std::size_t(y) * n + x;
                    const std::int64_t level = (plane[i] - dark + (std::int64_t(1) << (kFraction - 1))) >> kFraction;
                    result[i] = int(std::clamp<std::int64_t>(level, 0, 255));
                }
            }
        }
        const std::uint32_t mask = ~(0xFFu << shift);
        for (std::size_t i = 0; i < count; ++i)
            pixels[i] = (pixels[i] & mask) | (std::uint32_t(result[i]) << shift);
    }
}

}  // namespace zirvane
