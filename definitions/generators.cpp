// definitions/generators.cpp — subplasma's cubic, one octave of fractal
// plasma and the cells' nearest-point values, as the design writes them.
#include <array>
#include <cmath>
#include <vector>

#include "definitions/definitions.h"
#include "generators/generators.h"

namespace zirvane {

float CubicInterpolate(int step, int t, float p0, float p1, float p2, float p3)
{
    return CubicAt(float(t) / float(step), p0, p1, p2, p3);
}

float CubicAt(float s, float p0, float p1, float p2, float p3)
{
    // Every named term is held in single precision.
    const float p = float((double(p3) - p2) - (double(p0) - p1));
    const float q = float((double(p0) - p1) - p);
    const float r = float(double(p2) - p0);
    const float s2 = s * s;
    // The sum runs left to right in double and is rounded to single once.
    return float(double(p) * s2 * s + double(q) * s2 + double(r) * s + p1);
}

void FractalOctave(const Engine& e, Layer& buffer, int step, float amplitude)
{
    buffer.fill(0);
    const float scale = amplitude / 256;
    int n = 0;
    for (int r = 0; r < kSide; r += step)
        for (int c = 0; c < kSide; c += step)
            buffer[r * kSide + c] = std::uint32_t(int(float(NoiseByte(e, n++)) * scale)) << 16;

    const std::array<std::int32_t, 128> ramp = CosineRamp(step);
    // a + ramp * (b - a) / 256 with a signed 32-bit product and an arithmetic
    // shift, which rounds toward minus infinity.
    auto between = [&](std::uint32_t a, std::uint32_t b, int t) {
        return a + std::uint32_t((ramp[t] * std::int32_t(b - a)) >> 8);
    };
    const int grid = 255 - (step - 1);
    // Rows and columns read only lattice columns and rows, which ramp[0] = 0
    // leaves unchanged, so the buffer is updated in place.
    for (int r = 0; r < kSide; r += step)
        for (int x = 0; x < kSide; ++x) {
            const int x0 = x & grid;
            buffer[r * kSide + x] =
                between(buffer[r * kSide + x0], buffer[r * kSide + ((x0 + step) & 255)], x & (step - 1));
        }
    for (int y = 1; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int y0 = y & grid;
            buffer[y * kSide + x] =
                between(buffer[y0 * kSide + x], buffer[((y0 + step) & 255) * kSide + x], y & (step - 1));
        }
}

void CellsNearest(const Engine& e, int count, int strength, Layer& nearest)
{
    const float factor = float(double(strength) / 256 * 10);
    std::vector<std::int32_t> cone(kPixels);
    for (int dy = 0; dy < kSide; ++dy)
        for (int dx = 0; dx < kSide; ++dx) {
            float d = float(std::sqrt(double((dx - 128) * (dx - 128) + (dy - 128) * (dy - 128))) * factor);
            if (d > 255)
                d = 255;
            cone[dy * kSide + dx] = std::int32_t(d);
        }
    nearest.fill(255);
    int n = 0;
    for (int point = 0; point < count; ++point) {
        const int cx = NoiseByte(e, n++);
        const int cy = NoiseByte(e, n++);
        for (int dy = 0; dy < kSide; ++dy)
            for (int dx = 0; dx < kSide; ++dx) {
                const int p = ((cy - 128 + dy) & 255) * kSide + ((cx - 128 + dx) & 255);
                if (cone[dy * kSide + dx] < std::int32_t(nearest[p]))
                    nearest[p] = std::uint32_t(cone[dy * kSide + dx]);
            }
    }
}

}  // namespace zirvane
