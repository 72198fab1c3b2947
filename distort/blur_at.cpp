// distort/blur_at.cpp — blur at side N = 256 s: P passes of the five-point
// kernel at 256 run on the layer boxed down to 256, and the result taken back
// up to N, in integers throughout.
//
// A pass at 256 spreads a pixel by a quarter texel squared along each axis,
// so even one pass leaves little of the detail finer than a texel: what the
// passes make of the layer is what they make of its texels. So:
//  1. the layer boxed down to 256, each texel the rounded mean of its s x s
//     pixels;
//  2. the P passes themselves on it, floors and all (the 256 operation's own
//     loop), so the darkening the floors cause is the one at 256;
//  3. the result sharpened by (-1, 10, -1) / 8 along each axis, clamped to
//     0..255 levels, in 256ths of a level: boxing down a bilinear
//     interpolation blurs by (1, 6, 1) / 8, which this undoes up to the
//     fourth difference;
//  4. taken bilinearly at each pixel's texel position, along the rows and
//     then down the columns, each step in 16-bit lanes with the fractions of
//     its two products dropped, and rounded to the nearest level.
// Its cost is one read and one write of the layer at N and the passes at 256.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "distort/distort.h"
#include "distort/distort_at.h"
#include "engine/core/blend_rows.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

constexpr int kLanes = 4;                   // B, G, R and the spare byte of a pixel word
constexpr int kTexelLanes = kSide * kLanes;  // the lanes of a row of texels
constexpr int kTop = 255 * 64;              // 255 levels in 64ths

// Two rows' bytes as 16-bit sums, lane by lane, and two or four more rows'
// added in: a texel's rows several at a time, so the sums are read and
// written less often.
inline void RowPairBytes(const std::uint8_t* ZIRVANE_RESTRICT first, const std::uint8_t* ZIRVANE_RESTRICT second,
                         std::uint16_t* ZIRVANE_RESTRICT sums, int count)
{
    for (int i = 0; i < count; ++i)
        sums[i] = std::uint16_t(first[i] + second[i]);
}

inline void AddFourRowsBytes(const std::uint8_t* ZIRVANE_RESTRICT first, const std::uint8_t* ZIRVANE_RESTRICT second,
                             const std::uint8_t* ZIRVANE_RESTRICT third, const std::uint8_t* ZIRVANE_RESTRICT fourth,
                             std::uint16_t* ZIRVANE_RESTRICT sums, int count)
{
    for (int i = 0; i < count; ++i)
        sums[i] = std::uint16_t(sums[i] + first[i] + second[i] + third[i] + fourth[i]);
}

inline void AddRowPairBytes(const std::uint8_t* ZIRVANE_RESTRICT first, const std::uint8_t* ZIRVANE_RESTRICT second,
                            std::uint16_t* ZIRVANE_RESTRICT sums, int count)
{
    for (int i = 0; i < count; ++i)
        sums[i] = std::uint16_t(sums[i] + first[i] + second[i]);
}

// Sums of neighbouring pixels, four lanes each: the lanes never pass
// 255 s^2 <= 65280, so a pixel's four add as one 64-bit word.
inline void AddPixelPairs(const std::uint16_t* ZIRVANE_RESTRICT in, std::uint16_t* ZIRVANE_RESTRICT out, int pairs)
{
    for (int p = 0; p < pairs; ++p) {
        std::uint64_t left, right;
        std::memcpy(&left, in + 2 * p * kLanes, sizeof left);
        std::memcpy(&right, in + (2 * p + 1) * kLanes, sizeof right);
        left += right;
        std::memcpy(out + p * kLanes, &left, sizeof left);
    }
}

// The texels' rounded means, lane by lane, as the bytes of a row of texels.
inline void TexelMeans(const std::uint16_t* ZIRVANE_RESTRICT sums, int areaShift, std::uint8_t* ZIRVANE_RESTRICT bytes)
{
    const std::uint16_t half = std::uint16_t(1u << areaShift >> 1);
    for (int i = 0; i < kTexelLanes; ++i)
        bytes[i] = std::uint8_t(std::uint16_t(sums[i] + half) >> areaShift);
}

// Texel rows first..end-1 of the layer boxed down, into `texels`.
void BoxDown(const std::uint32_t* pixels, int n, int s, int first, int end, Layer& texels)
{
    const int areaShift = 2 * std::countr_zero(unsigned(s)), count = n * kLanes;
    const auto rowPairBytes = WidestVersion<RowPairBytes>();
    const auto addRowPairBytes = WidestVersion<AddRowPairBytes>();
    const auto addFourRowsBytes = WidestVersion<AddFourRowsBytes>();
    const auto addPixelPairs = WidestVersion<AddPixelPairs>();
    const auto texelMeans = WidestVersion<TexelMeans>();
    const auto sums = std::make_unique_for_overwrite<std::uint16_t[]>(std::size_t(count));
    const auto halves = std::make_unique_for_overwrite<std::uint16_t[]>(std::size_t(count) / 2);
    for (int ty = first; ty < end; ++ty) {
        auto row = [&](int dy) { return reinterpret_cast<const std::uint8_t*>(pixels + std::size_t(ty * s + dy) * n); };
        rowPairBytes(row(0), row(1), sums.get(), count);
        int dy = 2;
        for (; dy + 4 <= s; dy += 4)
            addFourRowsBytes(row(dy), row(dy + 1), row(dy + 2), row(dy + 3), sums.get(), count);
        for (; dy < s; dy += 2)
            addRowPairBytes(row(dy), row(dy + 1), sums.get(), count);
        std::uint16_t *from = sums.get(), *to = halves.get();
        for (int width = n; width > kSide; width /= 2) {
            addPixelPairs(from, to, width / 2);
            std::swap(from, to);
        }
        texelMeans(from, areaShift, reinterpret_cast<std::uint8_t*>(texels.data() + ty * kSide));
    }
}

// One row of texels with a texel of its neighbours on either side, times
// (-1, 10, -1) along it: in eighths.
inline void SharpenAlong(const std::uint8_t* ZIRVANE_RESTRICT padded, std::int16_t* ZIRVANE_RESTRICT out)
{
    const std::uint8_t* row = padded + kLanes;
    for (int i = 0; i < kTexelLanes; ++i)
        out[i] = std::int16_t(10 * row[i] - row[i - kLanes] - row[i + kLanes]);
}

// Three rows in eighths times (-1, 10, -1) down them: in 64ths, clamped to
// 0..255 levels, and then in 256ths.
inline void SharpenDown(const std::int16_t* ZIRVANE_RESTRICT up, const std::int16_t* ZIRVANE_RESTRICT centre,
                        const std::int16_t* ZIRVANE_RESTRICT down, std::uint16_t* ZIRVANE_RESTRICT out)
{
    for (int i = 0; i < kTexelLanes; ++i)
        out[i] = std::uint16_t(4 * std::clamp(10 * centre[i] - up[i] - down[i], 0, kTop));
}

// A row of texels sharpened along it, its ends wrapping.
void SharpenRowAlong(const std::uint32_t* texels, std::int16_t* out)
{
    std::uint8_t padded[kTexelLanes + 2 * kLanes];
    const auto* row = reinterpret_cast<const std::uint8_t*>(texels);
    std::memcpy(padded, row + kTexelLanes - kLanes, kLanes);
    std::memcpy(padded + kLanes, row, kTexelLanes);
    std::memcpy(padded + kLanes + kTexelLanes, row, kLanes);
    WidestVersion<SharpenAlong>()(padded, out);
}

// The texels after the passes, sharpened, in 256ths of a level.
std::unique_ptr<std::uint16_t[]> Sharpened(const Layer& texels)
{
    const auto along = std::make_unique_for_overwrite<std::int16_t[]>(std::size_t(kSide) * kTexelLanes);
    auto sharp = std::make_unique_for_overwrite<std::uint16_t[]>(std::size_t(kSide) * kTexelLanes);
    const auto sharpenDown = WidestVersion<SharpenDown>();
    for (int y = 0; y < kSide; ++y)
        SharpenRowAlong(texels.data() + y * kSide, along.get() + y * kTexelLanes);
    for (int y = 0; y < kSide; ++y)
        sharpenDown(along.get() + ((y - 1) & 255) * kTexelLanes, along.get() + y * kTexelLanes,
                    along.get() + ((y + 1) & 255) * kTexelLanes, sharp.get() + y * kTexelLanes);
    return sharp;
}

// a (2s - f) / (2s) + b f / (2s), each product's fraction dropped, with the
// weights w = f 2^15 / s of b and 2^16 - w of a: the high halves of two
// 16-bit products.
inline std::uint16_t Between(std::uint16_t a, std::uint16_t b, std::uint16_t w)
{
    return std::uint16_t(MulHigh(a, std::uint16_t(0x10000 - w)) + MulHigh(b, w));
}

// The weight of the far texel for a pixel f / (2s) of a texel past the near
// one, in 2^-16.
constexpr std::uint16_t WeightAt(int f, int s) { return std::uint16_t(f * (1 << 15) / s); }

// A row of texels taken along a row of pixels: the pixels between texels tx
// and tx + 1 are X = tx s + s / 2 + m for m = 0..s-1, at 2m + 1 of the 2s
// steps between them. Pixel X lands at lane (X - s / 2) 4 of `out`, so the
// first s / 2 pixels of the row come last. `texels` holds texel 0 once more
// at its end. Two ways, each the faster where it is used: for a few pixels
// a texel, each texel's lanes spread over its pixels in registers;
template <int S>
inline void AlongRowInRegisters(const std::uint16_t* ZIRVANE_RESTRICT texels, std::uint16_t* ZIRVANE_RESTRICT out)
{
    std::uint16_t weights[S * kLanes];
    for (int j = 0; j < S * kLanes; ++j)
        weights[j] = WeightAt(2 * (j / kLanes) + 1, S);
    for (int tx = 0; tx < kSide; ++tx) {
        std::uint16_t a[S * kLanes], b[S * kLanes];
        for (int j = 0; j < S * kLanes; ++j) {
            a[j] = texels[tx * kLanes + j % kLanes];
            b[j] = texels[(tx + 1) * kLanes + j % kLanes];
        }
        for (int j = 0; j < S * kLanes; ++j)
            out[tx * S * kLanes + j] = Between(a[j], b[j], weights[j]);
    }
}

// for many, each texel s times over into `near` first (the far texel of lane
// j then at j + 4s), and the pixels from there with each lane's weight.
template <int S>
inline void NearTexels(const std::uint16_t* ZIRVANE_RESTRICT texels, std::uint16_t* ZIRVANE_RESTRICT near)
{
    for (int tx = 0; tx <= kSide; ++tx)
        for (int m = 0; m < S; ++m)
            std::memcpy(near + (tx * S + m) * kLanes, texels + tx * kLanes, kLanes * sizeof(std::uint16_t));
}

inline void AlongRowFromNear(const std::uint16_t* ZIRVANE_RESTRICT near, const std::uint16_t* ZIRVANE_RESTRICT weights,
                             int count, int far, std::uint16_t* ZIRVANE_RESTRICT out)
{
    for (int j = 0; j < count; ++j)
        out[j] = Between(near[j], near[j + far], weights[j]);
}

// `near` is scratch of (256 + 1) s pixels.
template <int S>
void AlongRowByNear(const std::uint16_t* texels, std::uint16_t* near, std::uint16_t* out)
{
    static const auto weights = [] {
        std::vector<std::uint16_t> w(std::size_t(kSide) * S * kLanes);
        for (std::size_t j = 0; j < w.size(); ++j)
            w[j] = WeightAt(2 * int(j / kLanes % S) + 1, S);
        return w;
    }();
    WidestVersion<NearTexels<S>>()(texels, near);
    WidestVersion<AlongRowFromNear>()(near, weights.data(), kSide * S * kLanes, S * kLanes, out);
}

template <int S>
void AlongRowByRegisters(const std::uint16_t* texels, std::uint16_t*, std::uint16_t* out)
{
    WidestVersion<AlongRowInRegisters<S>>()(texels, out);
}

using AlongRowLoop = void (*)(const std::uint16_t*, std::uint16_t*, std::uint16_t*);

AlongRowLoop AlongRowFor(int s)
{
    switch (s) {
    case 2: return AlongRowByRegisters<2>;
    case 4: return AlongRowByRegisters<4>;
    case 8: return AlongRowByNear<8>;
    default: return AlongRowByNear<16>;
    }
}

// A row of pixels between two rows taken along, rounded to levels: bytes of
// pixel words.
// Two rows at a time, so each lane of the rows taken along is read once for
// both.
inline void RowsBetween(const std::uint16_t* ZIRVANE_RESTRICT above, const std::uint16_t* ZIRVANE_RESTRICT below,
                        int count, std::uint16_t firstWeight, std::uint16_t secondWeight,
                        std::uint8_t* ZIRVANE_RESTRICT first, std::uint8_t* ZIRVANE_RESTRICT second)
{
    for (int i = 0; i < count; ++i) {
        first[i] = std::uint8_t(std::uint16_t(Between(above[i], below[i], firstWeight) + 128) >> 8);
        second[i] = std::uint8_t(std::uint16_t(Between(above[i], below[i], secondWeight) + 128) >> 8);
    }
}

// The taking up to N: texel rows sharpened, taken along the pixel rows, and
// the pixel rows between each two of them.
class TakenUp {
public:
    TakenUp(std::uint32_t* pixels, int n, int s)
        : pixels_(pixels), n_(n), s_(s), count_(n * kLanes), lead_(s / 2 * kLanes), alongRow_(AlongRowFor(s)),
          rowsBetween_(WidestVersion<RowsBetween>()),
          along_(std::make_unique_for_overwrite<std::uint16_t[]>(std::size_t(2) * count_)),
          near_(std::make_unique_for_overwrite<std::uint16_t[]>(std::size_t(kSide + 1) * s * kLanes)),
          above_(along_.get()), below_(along_.get() + count_)
    {
    }

    // The next texel row below the last one taken along.
    void TakeAlong(const std::uint16_t* sharp)
    {
        std::swap(above_, below_);
        std::copy_n(sharp, kTexelLanes, padded_);
        std::copy_n(sharp, kLanes, padded_ + kTexelLanes);
        alongRow_(padded_, near_.get(), below_);
    }

    // The rows between texel rows ty and ty + 1, the last two taken along:
    // Y = ty s + s / 2 + m for m = 0..s-1 (wrapping past the last), at
    // 2m + 1 of the 2s steps between them, two at a time.
    void RowsBetweenTexelRows(int ty) const
    {
        for (int m = 0; m < s_; m += 2) {
            auto rowAt = [&](int k) {
                return reinterpret_cast<std::uint8_t*>(pixels_ + std::size_t((ty * s_ + s_ / 2 + k) & (n_ - 1)) * n_);
            };
            std::uint8_t *one = rowAt(m), *two = rowAt(m + 1);
            const std::uint16_t w1 = WeightAt(2 * m + 1, s_), w2 = WeightAt(2 * m + 3, s_);
            rowsBetween_(above_, below_, count_ - lead_, w1, w2, one + lead_, two + lead_);
            rowsBetween_(above_ + count_ - lead_, below_ + count_ - lead_, lead_, w1, w2, one, two);
        }
    }

private:
    std::uint32_t* pixels_;
    int n_, s_, count_, lead_;
    AlongRowLoop alongRow_;
    decltype(WidestVersion<RowsBetween>()) rowsBetween_;
    std::unique_ptr<std::uint16_t[]> along_, near_;
    std::uint16_t *above_, *below_;
    std::uint16_t padded_[kTexelLanes + kLanes];
};

// Any number of passes: the whole layer boxed down, the passes, then the
// rows at N from the top.
void BlurAtScale(LayersAt& t, int layer, int passes)
{
    const int n = t.side, s = t.scale;
    std::uint32_t* pixels = t.pixels(layer);
    const auto texels = std::make_unique_for_overwrite<Layer>();
    ForBands(kSide, [&](int first, int end) { BoxDown(pixels, n, s, first, end, *texels); });
    BlurPasses(*texels, passes);
    const std::unique_ptr<std::uint16_t[]> sharp = Sharpened(*texels);
    ForBands(kSide, [&](int first, int end) {
        TakenUp up(pixels, n, s);
        up.TakeAlong(sharp.get() + first * kTexelLanes);
        for (int ty = first; ty < end; ++ty) {
            up.TakeAlong(sharp.get() + ((ty + 1) & 255) * kTexelLanes);
            up.RowsBetweenTexelRows(ty);
        }
    });
}

// One pass, the same pixels in one sweep: each texel row boxed down a few
// rows ahead of the pixel rows written, so those rows are written while the
// box-down's reads of them are still in the cache. The rows between texel
// rows ty and ty + 1 need the pass's rows ty - 1 to ty + 2 and so texel rows
// ty - 2 to ty + 3. The texel rows go in bands of kBandRows; before any band
// writes, the five texel rows around each band's first (b - 2 to b + 2) are
// boxed down, the ones that neighbouring bands both read and write.
constexpr int kBandRows = 32;

void BlurOnceAtScale(LayersAt& t, int layer)
{
    const int n = t.side, s = t.scale;
    std::uint32_t* pixels = t.pixels(layer);
    const auto texels = std::make_unique_for_overwrite<Layer>();
    auto texelRow = [&](int ty) { return texels->data() + (ty & 255) * kSide; };
    auto boxDown = [&](int ty) { BoxDown(pixels, n, s, ty & 255, (ty & 255) + 1, *texels); };
    constexpr int kBands = kSide / kBandRows;
    ForBands(kBands, [&](int first, int end) {
        for (int band = first; band < end; ++band)
            for (int ty = band * kBandRows - 2; ty <= band * kBandRows + 2; ++ty)
                boxDown(ty);
    });
    const auto sharpenDown = WidestVersion<SharpenDown>();
    ForBands(kBands, [&](int first, int end) {
        TakenUp up(pixels, n, s);
        // The pass's rows sharpened along, by row mod 4, and one sharpened.
        const auto along = std::make_unique_for_overwrite<std::int16_t[]>(std::size_t(4) * kTexelLanes);
        const auto sharp = std::make_unique_for_overwrite<std::uint16_t[]>(std::size_t(kTexelLanes));
        std::uint32_t passed[kSide];
        auto alongOf = [&](int ty) { return along.get() + (ty & 3) * kTexelLanes; };
        for (int band = first; band < end; ++band) {
            const int b = band * kBandRows, e = b + kBandRows;
            int boxed = b + 2;
            auto passRow = [&](int ty) {
                for (; boxed < ty + 1; ++boxed)
                    if (boxed + 1 < e - 2)
                        boxDown(boxed + 1);
                BlurPassRow(texelRow(ty - 1), texelRow(ty), texelRow(ty + 1), passed);
                SharpenRowAlong(passed, alongOf(ty));
            };
            auto sharpRow = [&](int ty) {
                sharpenDown(alongOf(ty - 1), alongOf(ty), alongOf(ty + 1), sharp.get());
                up.TakeAlong(sharp.get());
            };
            passRow(b - 1);
            passRow(b);
            passRow(b + 1);
            sharpRow(b);
            for (int ty = b; ty < e; ++ty) {
                passRow(ty + 2);
                sharpRow(ty + 1);
                up.RowsBetweenTexelRows(ty);
            }
        }
    });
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
    // From 2048 on a layer no longer sits in the shared cache, and one pass
    // costs as much as its sweeps of memory.
    if (passes == 1 && t.scale >= 8)
        BlurOnceAtScale(t, layer);
    else
        BlurAtScale(t, layer, passes);
}

}  // namespace zirvane
