// definitions/resolution_distort.cpp — the sampler, the distortions, offset
// and the direction pass at side N. Each distortion works out a pixel's
// source in texels as at 256, from the pixel's own texel position, and
// samples at U = s u + phi in pixels.
#include <cmath>
#include <cstdint>
#include <vector>

#include "definitions/resolution.h"
#include "engine/core/exact_maths.h"

namespace zirvane {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kOneOverPi = 0.3183098861837907;

// t(X) in texels, exact in double.
inline double TexelOf(int x, int scale) { return double(HalfPixels(x, scale)) / (2 * scale); }

// Into [0, N) by steps of N, each held in single precision, as the 256
// sampler wraps at 256: a tiny negative becomes N, then 0. A far value is
// first brought near with fmod, as at 256 (no operation makes one); one that
// is not finite reads column 0.
float WrapAt(float v, int side)
{
    const float n = float(side);
    const float near = 65536.0f * float(side / kSide);
    if (!(v > -near && v < near))
        v = std::isfinite(v) ? std::fmod(v, n) : 0.0f;
    while (v < 0.0f)
        v = v + n;
    while (v >= n)
        v = v - n;
    return v;
}

}  // namespace

std::uint32_t BilinearSampleAt(const std::uint32_t* source, int side, float x, float y)
{
    const float wx = WrapAt(x, side);
    const float wy = WrapAt(y, side);
    const int x0 = int(std::floor(wx));
    const int y0 = int(std::floor(wy));
    const int x1 = (x0 + 1) % side;
    const int y1 = (y0 + 1) % side;
    const float fx = wx - float(x0);
    const float fy = wy - float(y0);
    const float gx = 1.0f - fx;
    const float gy = 1.0f - fy;
    // Single-precision weights, not normalised.
    const float w00 = gx * gy;
    const float w10 = fx * gy;
    const float w01 = gx * fy;
    const float w11 = fx * fy;
    const std::size_t n = std::size_t(side);
    std::uint32_t pixel = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        auto c = [&](int column, int row) { return double((source[std::size_t(row) * n + column] >> shift) & 255); };
        // Formed in double in this order, rounded once to single and truncated.
        const double s = double(w00) * c(x0, y0) + double(w10) * c(x1, y0) + double(w01) * c(x0, y1) +
                         double(w11) * c(x1, y1);
        pixel |= std::uint32_t(float(s)) << shift;
    }
    return pixel;
}

void SineDistortAt(LayersAt& t, int layer, int xSines, int ySines, int xAmplitude, int yAmplitude, int xShift,
                   int yShift)
{
    const int n = t.side, s = t.scale;
    // The frequencies per texel are held in single precision, as at 256.
    const float fX = float(2.0 * xSines * kPi * 0.00390625);
    const float fY = float(2.0 * ySines * kPi * 0.00390625);
    // The waves in texels, from the row's and the column's texel positions.
    std::vector<double> rowWave(static_cast<std::size_t>(n)), columnWave(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        rowWave[i] = maths::Sin((TexelOf(i, s) + xShift) * double(fX)) * xAmplitude;
        columnWave[i] = maths::Cos((TexelOf(i, s) + yShift) * double(fY)) * yAmplitude;
    }
    const std::vector<std::uint32_t> source = CopyOfLayer(t, layer);
    std::uint32_t* out = t.pixels(layer);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // s (t(X) + wave) + phi = X + s wave, formed in double and rounded once to single.
            const float u = float(x + s * rowWave[y]);
            const float v = float(y + s * columnWave[x]);
            out[std::size_t(y) * n + x] = BilinearSampleAt(source.data(), n, u, v);
        }
}

void TwirlAt(LayersAt& t, int layer, int amount)
{
    const int n = t.side, s = t.scale;
    const float strength = float((amount - 127.5) * 0.03125);
    const float direction = strength > 0 ? -1.0f : 1.0f;
    const std::vector<std::uint32_t> source = CopyOfLayer(t, layer);
    std::uint32_t* out = t.pixels(layer);
    // The centre 127.5 texels and 128 texels, in pixels.
    const double centre = 128.0 * s + (s - 1) / 2.0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // t(X) - 127.5 = (2X + 1 - N) / 2s, exact.
            const double dx = double(2 * x + 1 - n) / (2 * s);
            const double dy = double(2 * y + 1 - n) / (2 * s);
            // dx is the first argument: angle 0 lies straight below the centre.
            const float a = float(maths::Atan2(dx, dy) * 128 * kOneOverPi);
            const float r = float(std::sqrt(dx * dx + dy * dy));
            const float inside = float(128.0 - r);
            float turn = direction * 0.0f;
            if (inside >= 0.0f)
                turn = direction *
                       float(maths::Cos(double(inside) * double(strength) * kTwoPi * 0.001953125) * 128 + 128);
            const float m = float((double(a) + double(turn)) * kTwoPi * 0.00390625);
            double sine, cosine;
            maths::SinCos(double(m), sine, cosine);
            // s (sin(m) r + 128) + phi, rounded once to single.
            const float u = float(sine * r * s + centre);
            const float v = float(cosine * r * s + centre);
            out[std::size_t(y) * n + x] = BilinearSampleAt(source.data(), n, u, v);
        }
}

void MapDistortAt(LayersAt& t, int layer, int xLayer, int xChannel, int xAmplitude, int yLayer, int yChannel,
                  int yAmplitude)
{
    const int n = t.side, s = t.scale;
    const float kX = float(xAmplitude * 0.00390625);
    const float kY = float(yAmplitude * 0.00390625);
    const int shiftX = ChannelShift(xChannel), shiftY = ChannelShift(yChannel);
    // The maps may be the target itself: all three are read as they were.
    const std::vector<std::uint32_t> source = CopyOfLayer(t, layer);
    const std::vector<std::uint32_t> xMap = CopyOfLayer(t, xLayer), yMap = CopyOfLayer(t, yLayer);
    std::uint32_t* out = t.pixels(layer);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const std::size_t i = std::size_t(y) * n + x;
            // The displacements in texels, each a single-precision product;
            // s times one is exact, and the sum is rounded once to single.
            const float dX = float((xMap[i] >> shiftX) & 255) * kX;
            const float dY = float((yMap[i] >> shiftY) & 255) * kY;
            out[i] = BilinearSampleAt(source.data(), n, float(x) + float(s) * dX, float(y) + float(s) * dY);
        }
}

void OffsetAt(LayersAt& t, int layer, int xOffset, int yOffset)
{
    const int n = t.side, s = t.scale;
    const std::vector<std::uint32_t> source = CopyOfLayer(t, layer);
    std::uint32_t* out = t.pixels(layer);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out[std::size_t(y) * n + x] =
                source[std::size_t((y + s * yOffset) % n) * n + std::size_t((x + s * xOffset) % n)];
}

void DirectionBlurAt(LayersAt& t, int layer, int dataLayer, int dataChannel, int distance)
{
    if (distance <= 0)
        return;
    const int n = t.side, s = t.scale;
    const int shift = ChannelShift(dataChannel);
    // The angle and its sine and cosine are held in single precision; the
    // angle byte is a colour value and never scales.
    double sines[256], cosines[256];
    for (int d = 0; d < 256; ++d) {
        const float alpha = float(d * 0.02454369260617026);
        double sine, cosine;
        maths::SinCos(double(alpha), sine, cosine);
        sines[d] = double(float(sine));
        cosines[d] = double(float(cosine));
    }
    const std::vector<std::uint32_t> source = CopyOfLayer(t, layer);
    const std::uint32_t* data = t.pixels(dataLayer);
    std::vector<std::uint32_t> passed(source.size());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const std::size_t i = std::size_t(y) * n + x;
            const int d = int((data[i] >> shift) & 255);
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < distance; ++k) {
                // The sample's texel as at 256, from the pixel's texel: 2k
                // times the single-precision sine is exact in double, adding
                // the texel is the one rounding, then truncation toward zero;
                // the pixel keeps its place inside the texel, and the wrap.
                const int sx = (s * int(x / s + 2.0 * k * sines[d]) + x % s) & (n - 1);
                const int sy = (s * int(y / s + 2.0 * k * cosines[d]) + y % s) & (n - 1);
                const std::uint32_t p = source[std::size_t(sy) * n + sx];
                r += int((p >> 16) & 255);
                g += int((p >> 8) & 255);
                b += int(p & 255);
            }
            passed[i] = std::uint32_t(r / distance) << 16 | std::uint32_t(g / distance) << 8 |
                        std::uint32_t(b / distance);
        }
    std::copy(passed.begin(), passed.end(), t.pixels(layer));
    BlurAt(t, layer, 2);
}

}  // namespace zirvane
