// distort/blur_at.cpp — blur at side N = 256 s: P passes of the five-point
// kernel at 256 as one blur at N of the same spread, plus the darkening the
// passes' floors cause, in integers throughout.
//
// A pass at 256 has a variance of 1/4 texel squared along each axis, so P
// passes spread P s^2 / 4 pixels squared at N. Literal P s^2 passes would
// cost O(P s^4) and floor P s^2 times (-15.5 levels at P = 3, s = 4). So:
//  1. the blur at N in 16.16 fixed point, three extended boxes along the rows
//     and then three along the columns (a running sum of 2r + 1 pixels and
//     the two next ones at weight alpha), each of variance P s^2 / 12, each
//     divided to nearest: its cost does not depend on P;
//  2. the darkening: the layer boxed down to 256 (each texel the rounded mean
//     of its s x s pixels) through the P passes with their floors and through
//     the same passes in 40.24 fixed point rounded to nearest; the
//     difference is what the floors took. Its cost does not depend on N;
//  3. the blur less the darkening taken bilinearly at each pixel's texel
//     position, rounded to the nearest level.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "distort/distort.h"
#include "distort/distort_at.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

constexpr int kFraction = 16;      // the blur at N
constexpr int kFineFraction = 24;  // the passes at 256 without their floors
constexpr int kChannels = 3;
// Columns of a band of the column passes: whole cache lines of each row.
constexpr int kColumnBlock = 64;

// One extended box: weight 1 on the offsets -r..r and alpha, in units of
// 2^-16, on -r - 1 and r + 1.
struct ExtendedBox {
    int radius;
    std::int64_t edgeWeight;
};

// The box of variance P s^2 / 12 pixels squared. With q = P s^2, r is the
// largest with r (r + 1) / 3 <= q / 12, and alpha solves
//   (r (r + 1) (2r + 1) / 3 + 2 alpha (r + 1)^2) / (2r + 1 + 2 alpha) = q / 12,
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

// A box's division in double. A window holds at most 2r + 1 <= 255 values
// under 2^24, so its sum stays under 2^32 (the running sums may wrap in 32
// bits, their differences do not), and every numerator, product and
// remainder below is an integer under 2^50: exact in double.
struct BoxDivision {
    int radius;
    double edgeWeight, weights, half, reciprocal;
};

BoxDivision DivisionFor(const ExtendedBox& box)
{
    const std::int64_t weights = (std::int64_t(1) << kFraction) * (2 * box.radius + 1) + 2 * box.edgeWeight;
    return {box.radius, double(box.edgeWeight), double(weights), double(weights / 2), 1.0 / double(weights)};
}

inline double FromUnsigned(std::uint32_t v) { return double(std::int32_t(v ^ 0x80000000u)) + 2147483648.0; }

// (inner 2^16 + edges alpha + W / 2) / W, the fraction dropped: the quotient
// through the reciprocal is off by at most one either way, and the exact
// remainder puts it right.
inline std::uint32_t BoxAverage(std::uint32_t inner, std::uint32_t edges, const BoxDivision& d)
{
    const double numerator =
        FromUnsigned(inner) * double(1 << kFraction) + double(std::int32_t(edges)) * d.edgeWeight + d.half;
    int quotient = int(numerator * d.reciprocal);
    const double remainder = numerator - double(quotient) * d.weights;
    quotient += int(remainder >= d.weights) - int(remainder < 0.0);
    return std::uint32_t(quotient);
}

// One box along `lines` lines of `length` values each, wrapping: value b of
// line c at b * lines + c in `in` and `out`, so that the lines run in vector
// lanes side by side. `sums` holds each line's running window sum.
inline void BoxLinesPass(const std::uint32_t* in, std::uint32_t* out, int length, int lines, const BoxDivision& d,
                         std::uint32_t* sums)
{
    const int r = d.radius;
    auto at = [&](int b) { return in + std::size_t(b & (length - 1)) * lines; };
    std::fill_n(sums, lines, 0u);
    for (int k = -r; k <= r; ++k) {
        const std::uint32_t* p = at(k);
        for (int c = 0; c < lines; ++c)
            sums[c] += p[c];
    }
    for (int b = 0; b < length; ++b) {
        const std::uint32_t *before = at(b - r - 1), *after = at(b + r + 1), *gone = at(b - r);
        std::uint32_t* o = out + std::size_t(b) * lines;
        ZIRVANE_INDEPENDENT_ELEMENTS
        for (int c = 0; c < lines; ++c) {
            o[c] = BoxAverage(sums[c], before[c] + after[c], d);
            sums[c] += after[c] - gone[c];
        }
    }
}

// One box down the columns first..end-1 of a plane n x n, `in` to `out`.
inline void BoxColumnPass(const std::uint32_t* in, std::uint32_t* out, int n, int first, int end,
                          const BoxDivision& d, std::uint32_t* sums)
{
    const int r = d.radius, width = end - first;
    auto row = [&](int y) { return in + std::size_t(y & (n - 1)) * n + first; };
    std::fill_n(sums, width, 0u);
    for (int k = -r; k <= r; ++k) {
        const std::uint32_t* p = row(k);
        for (int c = 0; c < width; ++c)
            sums[c] += p[c];
    }
    for (int b = 0; b < n; ++b) {
        const std::uint32_t *up = row(b - r - 1), *down = row(b + r + 1), *gone = row(b - r);
        std::uint32_t* o = out + std::size_t(b) * n + first;
        ZIRVANE_INDEPENDENT_ELEMENTS
        for (int c = 0; c < width; ++c) {
            o[c] = BoxAverage(sums[c], up[c] + down[c], d);
            sums[c] += down[c] - gone[c];
        }
    }
}

// The rows' boxes run on kRowBlock rows at a time, turned into columns.
constexpr int kRowBlock = 16;

// Rows y..y + kRowBlock - 1 of one channel of the layer, in 16.16, turned
// into `block` (pixel x of row y + c at x * kRowBlock + c); and back into
// the plane.
// Both turn tiles of kRowBlock x kRowBlock, which the compiler does in
// vector registers.
inline void RowsIntoBlock(const std::uint32_t* pixels, int n, int y, int shift, std::uint32_t* block)
{
    for (int x0 = 0; x0 < n; x0 += kRowBlock) {
        std::uint32_t tile[kRowBlock][kRowBlock];
        for (int c = 0; c < kRowBlock; ++c) {
            const std::uint32_t* row = pixels + std::size_t(y + c) * n + x0;
            for (int j = 0; j < kRowBlock; ++j)
                tile[c][j] = ((row[j] >> shift) & 255) << kFraction;
        }
        std::uint32_t* out = block + std::size_t(x0) * kRowBlock;
        for (int j = 0; j < kRowBlock; ++j)
            for (int c = 0; c < kRowBlock; ++c)
                out[j * kRowBlock + c] = tile[c][j];
    }
}

inline void BlockIntoRows(const std::uint32_t* block, int n, int y, std::uint32_t* plane)
{
    for (int x0 = 0; x0 < n; x0 += kRowBlock) {
        std::uint32_t tile[kRowBlock][kRowBlock];
        const std::uint32_t* in = block + std::size_t(x0) * kRowBlock;
        for (int j = 0; j < kRowBlock; ++j)
            for (int c = 0; c < kRowBlock; ++c)
                tile[c][j] = in[j * kRowBlock + c];
        for (int c = 0; c < kRowBlock; ++c)
            std::copy_n(tile[c], kRowBlock, plane + std::size_t(y + c) * n + x0);
    }
}

// Passes of the kernel on one channel plane at 256 in 40.24 fixed point,
// each sum divided by 8 to nearest: the passes without their floors.
inline void FinePasses(std::uint64_t* plane, std::uint64_t* next, int passes)
{
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < kSide; ++y) {
            const std::uint64_t* up = plane + ((y - 1) & 255) * kSide;
            const std::uint64_t* centre = plane + y * kSide;
            const std::uint64_t* down = plane + ((y + 1) & 255) * kSide;
            std::uint64_t* out = next + y * kSide;
            auto at = [&](int x, int left, int right) {
                return (centre[left] + centre[right] + up[x] + down[x] + 4 * centre[x] + 4) >> 3;
            };
            out[0] = at(0, kSide - 1, 1);
            ZIRVANE_INDEPENDENT_ELEMENTS
            for (int x = 1; x < kSide - 1; ++x)
                out[x] = at(x, x - 1, x + 1);
            out[kSide - 1] = at(kSide - 1, kSide - 2, 0);
        }
        std::swap(plane, next);
    }
    if (passes % 2 == 1)
        std::copy_n(plane, kPixels, next);
}

// One texel row of the darkening taken along a row of pixels: the pixels
// between texels tx and tx + 1 are X = tx s + s / 2 + m for m = 0..s-1
// (wrapping past the last texel), at 2m + 1 of the 2s steps between them.
inline void DarkAlongRow(const std::int64_t* texels, int n, int scale, double* along)
{
    const int half = scale / 2;
    for (int tx = 0; tx < kSide; ++tx) {
        const double left = double(texels[tx]), right = double(texels[(tx + 1) & 255]);
        for (int m = 0; m < scale; ++m)
            along[(tx * scale + half + m) & (n - 1)] = left * double(2 * scale - 2 * m - 1) + right * double(2 * m + 1);
    }
}

// The blurred channel less the darkening, rounded to a level, into its place
// in a row of the layer: the darkening between the texel rows above and
// below the row, taken along it, weighted by rows and back in 16.16 to
// nearest. The darkening is never negative (a floored pass never exceeds the
// one to nearest), its weighted sums stay under 2^42 and the scaled one under
// 2^24 with 18 bits of fraction, so double holds them exactly and truncation
// is the floor.
inline void UndarkenRow(const std::uint32_t* blurred, const double* above, const double* below, int n,
                        double weightAbove, double weightBelow, double darkScale, int shift, std::uint32_t* pixels)
{
    const std::uint32_t mask = ~(0xFFu << shift);
    ZIRVANE_INDEPENDENT_ELEMENTS
    for (int x = 0; x < n; ++x) {
        const std::int32_t dark = std::int32_t((above[x] * weightAbove + below[x] * weightBelow) * darkScale + 0.5);
        const std::int32_t level =
            (std::int32_t(blurred[x]) - dark + (std::int32_t(1) << (kFraction - 1))) >> kFraction;
        pixels[x] = (pixels[x] & mask) | (std::uint32_t(std::clamp<std::int32_t>(level, 0, 255)) << shift);
    }
}

// What the passes' floors take from each texel of each channel, in 40.24.
std::vector<std::int64_t> Darkening(const std::uint32_t* pixels, int n, int s, int passes)
{
    const int areaShift = 2 * std::countr_zero(unsigned(s));
    auto texels = std::make_unique<Layer>();
    // Each channel's column sums over the s rows of a texel row first.
    std::vector<std::uint32_t> columns(std::size_t(kChannels) * n);
    for (int ty = 0; ty < kSide; ++ty) {
        std::fill(columns.begin(), columns.end(), 0u);
        for (int dy = 0; dy < s; ++dy) {
            const std::uint32_t* row = pixels + std::size_t(ty * s + dy) * n;
            for (int c = 0; c < kChannels; ++c) {
                std::uint32_t* sums = columns.data() + std::size_t(c) * n;
                const int shift = ChannelShift(c);
                for (int x = 0; x < n; ++x)
                    sums[x] += (row[x] >> shift) & 255;
            }
        }
        for (int tx = 0; tx < kSide; ++tx) {
            std::uint32_t texel = 0;
            for (int c = 0; c < kChannels; ++c) {
                const std::uint32_t* sums = columns.data() + std::size_t(c) * n + std::size_t(tx) * s;
                std::uint32_t sum = 0;
                for (int j = 0; j < s; ++j)
                    sum += sums[j];
                texel |= ((sum + (1u << areaShift >> 1)) >> areaShift) << ChannelShift(c);
            }
            (*texels)[ty * kSide + tx] = texel;
        }
    }
    std::vector<std::uint64_t> fine(std::size_t(kChannels) * kPixels);
    for (int c = 0; c < kChannels; ++c)
        for (int i = 0; i < kPixels; ++i)
            fine[std::size_t(c) * kPixels + i] = std::uint64_t(((*texels)[i] >> ChannelShift(c)) & 255)
                                                 << kFineFraction;
    const auto finePasses = WidestVersion<FinePasses>();
    ForBands(kChannels, [&](int first, int end) {
        std::vector<std::uint64_t> next(kPixels);
        for (int c = first; c < end; ++c)
            finePasses(fine.data() + std::size_t(c) * kPixels, next.data(), passes);
    });
    BlurPasses(*texels, passes);
    std::vector<std::int64_t> darkening(fine.size());
    for (int c = 0; c < kChannels; ++c)
        for (int i = 0; i < kPixels; ++i) {
            const std::size_t at = std::size_t(c) * kPixels + i;
            const std::uint64_t floored = ((*texels)[i] >> ChannelShift(c)) & 255;
            darkening[at] = std::int64_t(fine[at]) - std::int64_t(floored << kFineFraction);
        }
    return darkening;
}

void BlurAtScale(LayersAt& t, int layer, int passes)
{
    const int n = t.side, s = t.scale;
    std::uint32_t* pixels = t.pixels(layer);
    const std::vector<std::int64_t> darkening = Darkening(pixels, n, s, passes);
    const BoxDivision division = DivisionFor(BoxOfVariance(std::int64_t(passes) * s * s));

    // The bilinear weights add up to 4 s^2, the darkening has 8 more bits.
    const int darkShift = 2 + 2 * std::countr_zero(unsigned(s)) + kFineFraction - kFraction;
    const double darkScale = 1.0 / double(std::int64_t(1) << darkShift);

    const std::size_t count = std::size_t(n) * n;
    std::unique_ptr<std::uint32_t[]> plane(new std::uint32_t[count]), other(new std::uint32_t[count]);
    const auto intoBlock = WidestVersion<RowsIntoBlock>();
    const auto linesPass = WidestVersion<BoxLinesPass>();
    const auto intoRows = WidestVersion<BlockIntoRows>();
    const auto columnPass = WidestVersion<BoxColumnPass>();
    const auto darkAlongRow = WidestVersion<DarkAlongRow>();
    const auto undarkenRow = WidestVersion<UndarkenRow>();
    for (int c = 0; c < kChannels; ++c) {
        const int shift = ChannelShift(c);
        ForBands(n / kRowBlock, [&](int firstBlock, int endBlock) {
            std::vector<std::uint32_t> block(std::size_t(n) * kRowBlock), other(block.size()), sums(kRowBlock);
            for (int b = firstBlock; b < endBlock; ++b) {
                intoBlock(pixels, n, b * kRowBlock, shift, block.data());
                linesPass(block.data(), other.data(), n, kRowBlock, division, sums.data());
                linesPass(other.data(), block.data(), n, kRowBlock, division, sums.data());
                linesPass(block.data(), other.data(), n, kRowBlock, division, sums.data());
                intoRows(other.data(), n, b * kRowBlock, plane.get());
            }
        });
        for (int pass = 0; pass < 3; ++pass) {
            ForBands(n / kColumnBlock, [&](int firstBlock, int endBlock) {
                std::vector<std::uint32_t> sums(std::size_t(endBlock - firstBlock) * kColumnBlock);
                columnPass(plane.get(), other.get(), n, firstBlock * kColumnBlock, endBlock * kColumnBlock, division,
                           sums.data());
            });
            std::swap(plane, other);
        }
        const std::int64_t* dark = darkening.data() + std::size_t(c) * kPixels;
        ForBands(n, [&](int firstRow, int endRow) {
            // The two texel rows around the row, taken along it, kept while
            // the rows between them run.
            std::vector<double> along(std::size_t(2) * n);
            int alongTexel[2] = {-1, -1};
            auto alongRow = [&](int texel) {
                const int slot = texel & 1;
                if (alongTexel[slot] != texel) {
                    darkAlongRow(dark + texel * kSide, n, s, along.data() + std::size_t(slot) * n);
                    alongTexel[slot] = texel;
                }
                return along.data() + std::size_t(slot) * n;
            };
            for (int y = firstRow; y < endRow; ++y) {
                // Row Y stands h = 2Y - s + 1 steps of 1 / (2s) texel from texel
                // row 0: between texel rows floor(h / 2s) and the next.
                const int h = 2 * y - s + 1, texel = h >= 0 ? h / (2 * s) : -1, weight = h - 2 * s * texel;
                const double* above = alongRow(texel & 255);
                const double* below = alongRow((texel + 1) & 255);
                undarkenRow(plane.get() + std::size_t(y) * n, above, below, n, double(2 * s - weight), double(weight),
                            darkScale, shift, pixels + std::size_t(y) * n);
            }
        });
    }
}

}  // namespace

void BlurLayerAt(LayersAt& t, int layer, int passes)
{
    // A pass count of 0 comes only from a file: the layer stays as it is.
    if (passes <= 0)
        return;
    if (t.scale == 1) {
        auto passed = std::make_unique<Layer>();
        std::copy_n(t.pixels(layer), kPixels, passed->begin());
        BlurPasses(*passed, passes);
        std::copy_n(passed->begin(), kPixels, t.pixels(layer));
        return;
    }
    BlurAtScale(t, layer, passes);
}

}  // namespace zirvane
