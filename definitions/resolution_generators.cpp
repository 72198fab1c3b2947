// definitions/resolution_generators.cpp — the generators at side N: the same
// lattices, points and centres in texels, each pixel taking its value at its
// own texel position.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "definitions/definitions.h"
#include "definitions/resolution.h"
#include "engine/core/exact_maths.h"
#include "generators/generators.h"

namespace zirvane {
namespace {

constexpr double kPi = 3.141592653589793;

// The noise bytes at positions 0..count-1 of the seed these bytes make.
std::vector<std::uint8_t> NoiseOf(int count, int s3, int s2, int s1, int s0)
{
    Engine seeded;
    InstallSeed(seeded, s3, s2, s1, s0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count > 0 ? count : 0));
    NoiseBytes(seeded, count, bytes.data());
    return bytes;
}

void PutChannel(LayersAt& t, int layer, int channel, const std::vector<int>& values)
{
    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    std::uint32_t* out = t.pixels(layer);
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = (out[i] & mask) | (std::uint32_t(values[i]) << shift);
}

// Where pixel x falls on a lattice of `cell` half pixels: the lattice point
// at or before it and the offset from there, 0 <= offset < cell.
struct LatticePlace {
    int point, offset;
};
inline LatticePlace PlaceOn(int x, int scale, int cell)
{
    const int h = HalfPixels(x, scale);
    const int point = FloorDiv(h, cell);
    return {point, h - point * cell};
}

inline int Wrap(int index, int count) { return ((index % count) + count) % count; }

}  // namespace

void PlasmaAt(LayersAt& t, int layer, int channel, int xCount, int yCount, int xShift, int yShift)
{
    const int n = t.side, s = t.scale;
    // count * 2 * (shift + t(X)) = count * (2 s shift + h(X)) / s: the integer
    // product is exact, then times pi and divided by 256 s, which is exact.
    auto terms = [&](int count, int shift) {
        std::vector<double> term(static_cast<std::size_t>(n));
        for (int x = 0; x < n; ++x) {
            const int product = count * (2 * s * shift + HalfPixels(x, s));
            term[x] = maths::Sin(double(product) * kPi / (256 * s)) * 63;
        }
        return term;
    };
    const std::vector<double> xTerms = terms(xCount, xShift), yTerms = terms(yCount, yShift);
    std::vector<int> values(std::size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            // A = X term + 127 stays a double until the Y term is added; only the sum truncates.
            values[std::size_t(y) * n + x] = int(yTerms[y] + (xTerms[x] + 127));
    PutChannel(t, layer, channel, values);
}

void SubplasmaAt(LayersAt& t, int layer, int channel, int blockSize, int s3, int s2, int s1, int s0)
{
    if (blockSize <= 0 || blockSize > 128 || (blockSize & (blockSize - 1)) != 0)
        return;
    const int n = t.side, s = t.scale;
    const int lattice = kSide / blockSize;
    const int cell = 2 * s * blockSize;  // one block in half pixels
    const std::vector<std::uint8_t> noise = NoiseOf(lattice * lattice, s3, s2, s1, s0);
    const float scale = 255.0f / 256;
    std::vector<float> points(std::size_t(lattice) * lattice);
    for (int i = 0; i < lattice * lattice; ++i)
        points[i] = float(noise[i]) * scale;

    // The lattice rows at every pixel column, then every pixel row from them.
    // The fraction offset / cell is exact in single precision.
    std::vector<float> rows(std::size_t(lattice) * n);
    for (int k = 0; k < lattice; ++k)
        for (int x = 0; x < n; ++x) {
            const LatticePlace at = PlaceOn(x, s, cell);
            const float* row = &points[std::size_t(k) * lattice];
            rows[std::size_t(k) * n + x] =
                CubicAt(float(at.offset) / float(cell), row[Wrap(at.point - 1, lattice)], row[Wrap(at.point, lattice)],
                        row[Wrap(at.point + 1, lattice)], row[Wrap(at.point + 2, lattice)]);
        }
    std::vector<int> values(std::size_t(n) * n);
    for (int y = 0; y < n; ++y) {
        const LatticePlace at = PlaceOn(y, s, cell);
        const float fraction = float(at.offset) / float(cell);
        const float* r0 = &rows[std::size_t(Wrap(at.point - 1, lattice)) * n];
        const float* r1 = &rows[std::size_t(Wrap(at.point, lattice)) * n];
        const float* r2 = &rows[std::size_t(Wrap(at.point + 1, lattice)) * n];
        const float* r3 = &rows[std::size_t(Wrap(at.point + 2, lattice)) * n];
        for (int x = 0; x < n; ++x) {
            const int v = int(CubicAt(fraction, r0[x], r1[x], r2[x], r3[x]));
            values[std::size_t(y) * n + x] = v > 255 ? 255 : v < 0 ? 0 : v;
        }
    }
    PutChannel(t, layer, channel, values);
}

void FractalPlasmaAt(LayersAt& t, int layer, int channel, int s3, int s2, int s1, int s0)
{
    const int n = t.side, s = t.scale;
    const std::vector<std::uint8_t> noise = NoiseOf(kPixels, s3, s2, s1, s0);
    std::vector<std::uint32_t> sum(std::size_t(n) * n, 0u);
    float amplitude = 128.0f;
    for (int step = 128; step > 0; step /= 2, amplitude *= 0.5f) {
        const int lattice = kSide / step;
        const int cell = 2 * s * step;
        const float scale = amplitude / 256;
        std::vector<std::uint32_t> points(std::size_t(lattice) * lattice);
        for (int i = 0; i < lattice * lattice; ++i)
            points[i] = std::uint32_t(int(float(noise[i]) * scale)) << 16;
        // The ramp at every offset of a block in half pixels: (1 - cos(offset
        // pi / cell)) / 2 * 256, truncated; offset pi is rounded to double,
        // then divided by the cell, as j pi / step at 256.
        std::vector<std::int32_t> ramp(static_cast<std::size_t>(cell));
        for (int j = 0; j < cell; ++j)
            ramp[j] = std::int32_t((1 - maths::Cos(j * kPi / cell)) * 0.5 * 256);
        // A signed 32-bit product and an arithmetic shift, which rounds toward minus infinity.
        auto between = [&](std::uint32_t a, std::uint32_t b, int offset) {
            return a + std::uint32_t((ramp[offset] * std::int32_t(b - a)) >> 8);
        };
        std::vector<std::uint32_t> rows(std::size_t(lattice) * n);
        for (int k = 0; k < lattice; ++k)
            for (int x = 0; x < n; ++x) {
                const LatticePlace at = PlaceOn(x, s, cell);
                const std::uint32_t* row = &points[std::size_t(k) * lattice];
                rows[std::size_t(k) * n + x] =
                    between(row[Wrap(at.point, lattice)], row[Wrap(at.point + 1, lattice)], at.offset);
            }
        for (int y = 0; y < n; ++y) {
            const LatticePlace at = PlaceOn(y, s, cell);
            const std::uint32_t* a = &rows[std::size_t(Wrap(at.point, lattice)) * n];
            const std::uint32_t* b = &rows[std::size_t(Wrap(at.point + 1, lattice)) * n];
            for (int x = 0; x < n; ++x)
                sum[std::size_t(y) * n + x] += between(a[x], b[x], at.offset);
        }
    }
    std::vector<int> values(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i)
        values[i] = int(sum[i] >> 16);
    PutChannel(t, layer, channel, values);
}

void CellsAt(LayersAt& t, int layer, int channel, int count, int strength, int s3, int s2, int s1, int s0)
{
    const int n = t.side, s = t.scale;
    const float factor = float(double(strength) / 256 * 10);
    const int points = count > 0 ? count : 0;
    const std::vector<std::uint8_t> noise = NoiseOf(2 * points, s3, s2, s1, s0);
    // A pixel's offset from a point in half pixels, wrapped into -N..N-1
    // (-128 to 128 texels, +128 taken as -128 as at 256).
    auto offset = [n, s](int x, int centre) {
        const int h = HalfPixels(x, s) - 2 * s * centre;
        return ((h + n) % (2 * n) + 2 * n) % (2 * n) - n;
    };
    std::vector<int> values(std::size_t(n) * n, 255);
    if (points > 0) {
        // Each point's squared offsets along a row, once: the rows only add their own.
        std::vector<std::int64_t> dx2(std::size_t(points) * n);
        for (int p = 0; p < points; ++p)
            for (int x = 0; x < n; ++x) {
                const std::int64_t dx = offset(x, noise[2 * p]);
                dx2[std::size_t(p) * n + x] = dx * dx;
            }
        std::vector<std::int64_t> nearest(static_cast<std::size_t>(n));
        for (int y = 0; y < n; ++y) {
            // The value only grows with the distance, so the nearest point's
            // square decides it.
            std::fill(nearest.begin(), nearest.end(), INT64_MAX);
            for (int p = 0; p < points; ++p) {
                const std::int64_t dy = offset(y, noise[2 * p + 1]);
                const std::int64_t* row = &dx2[std::size_t(p) * n];
                for (int x = 0; x < n; ++x)
                    nearest[x] = std::min(nearest[x], row[x] + dy * dy);
            }
            for (int x = 0; x < n; ++x) {
                // The square root of the half-pixel square over 2s is the
                // texel distance (at s = 1 sqrt(4 q) / 2 = sqrt(q) exactly);
                // the product with the factor is held in single precision.
                float d = float(std::sqrt(double(nearest[x])) / (2 * s) * factor);
                if (d > 255)
                    d = 255;
                values[std::size_t(y) * n + x] = int(d);
            }
        }
    }
    PutChannel(t, layer, channel, values);
}

void EnvmapAt(LayersAt& t, int layer, int type, int channel, int size)
{
    if (type != 0 && type != 1)
        return;
    const int n = t.side, s = t.scale;
    const float k = type == 0 ? 1.0f : float(double(size) / 256 + 0.8);
    const double slope = double(k) * 2;
    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    std::uint32_t* out = t.pixels(layer);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Offsets from the centre at texel 128 in half pixels, 2s t - 256 s.
            const std::int64_t dx = HalfPixels(x, s) - n, dy = HalfPixels(y, s) - n;
            const double d = std::sqrt(double(dx * dx + dy * dy)) / (2 * s);
            int v = int(255 - d * slope);
            v = v < 0 ? 0 : v > 255 ? 255 : v;
            std::uint32_t& p = out[std::size_t(y) * n + x];
            p = type == 0 ? std::uint32_t(v) * 0x010101u : (p & mask) | (std::uint32_t(v) << shift);
        }
}

void PictureAt(LayersAt& t, int layer, const std::uint8_t* picture, std::uint32_t colour0, std::uint32_t colour1)
{
    const int n = t.side, s = t.scale;
    std::uint32_t* out = t.pixels(layer);
    // The texel whose s pixels hold the pixel is the texel nearest its position.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int texel = (y / s) * kSide + x / s;
            out[std::size_t(y) * n + x] = (picture[texel / 8] >> (texel % 8)) & 1 ? colour1 : colour0;
        }
}

}  // namespace zirvane
