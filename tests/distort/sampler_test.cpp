#include <cmath>
#include <iterator>
#include <limits>

#include "definitions/definitions.h"
#include "distort/sampler.h"
#include "support/layers.h"

namespace zirvane {
namespace {

using namespace zirvane::testing;

TEST(WrapCoordinate, StaysInsideTheLayer)
{
    struct Case { float v, expected; };
    const Case cases[] = {
        {0.0f, 0.0f},       {255.75f, 255.75f}, {256.0f, 0.0f},      {512.0f, 0.0f},
        {-0.5f, 255.5f},    {-256.25f, 255.75f}, {-1e-8f, 0.0f},     {-1e-30f, 0.0f},
        {700.25f, 188.25f}, {-700.25f, 67.75f}, {-256.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapCoordinate(c.v), c.expected) << c.v;
}

// Steps of 256 no longer change values this large; the coordinate must still
// come back into the layer (and the call must end).
TEST(WrapCoordinate, HugeAndNonFiniteValuesComeBackInside)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {1e10f, -1e10f, 3e38f, -3e38f, inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        const float w = WrapCoordinate(v);
        EXPECT_TRUE(w >= 0.0f && w < 256.0f) << v << " -> " << w;
    }
}

TEST(BilinearSample, Facts)
{
    Engine e;
    FillLayer(e, 0, 12345);
    const Layer& l = e.pixels(0);
    struct Case { float x, y; std::uint32_t expected; const char* what; };
    const Case cases[] = {
        {7.0f, 9.0f, At(e, 0, 7, 9), "whole numbers read the pixel"},
        {256.0f, 3.0f, At(e, 0, 0, 3), "256 is column 0"},
        {512.0f, 259.0f, At(e, 0, 0, 3), "512 is column 0, 259 row 3"},
        {-1.0f, -2.0f, At(e, 0, 255, 254), "negative whole numbers wrap"},
        {255.5f, 3.0f, Mid(At(e, 0, 255, 3), At(e, 0, 0, 3)), "columns 255 and 0 mixed half and half"},
        {-0.5f, 3.0f, Mid(At(e, 0, 255, 3), At(e, 0, 0, 3)), "-0.5 like 255.5"},
        {4.0f, 255.5f, Mid(At(e, 0, 4, 255), At(e, 0, 4, 0)), "rows 255 and 0 mixed"},
        {-256.25f, 6.0f, BilinearSample(l, 255.75f, 6.0f), "-256.25 like 255.75"},
        {-1e-8f, -1e-8f, At(e, 0, 0, 0), "a tiny negative is 0, not 256"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BilinearSample(l, c.x, c.y), c.expected) << c.what;
}

// The weights are not normalised and each channel is truncated: a uniform 255
// loses one at a few fractional positions, never at whole ones, and never
// rises above 255.
TEST(BilinearSample, UniformAreaLosesOneAtSomeFractions)
{
    Engine e;
    FillUniform(e, 0, 0xFFFFFF);
    int lowered = 0, total = 0;
    for (int i = 0; i < 100; ++i) {
        for (int j = 0; j < 100; ++j) {
            const std::uint32_t p = BilinearSample(e.pixels(0), 10 + i * 0.01f, 20 + j * 0.01f);
            ASSERT_TRUE(p == 0xFFFFFF || p == 0xFEFEFE) << std::hex << p;
            lowered += p != 0xFFFFFF;
            ++total;
        }
        EXPECT_EQ(BilinearSample(e.pixels(0), float(i), float(2 * i)), 0xFFFFFFu);
    }
    EXPECT_GT(lowered, 0);
    EXPECT_LT(lowered, total / 10);
}

// The sampler's steps exactly as they read, wrapping by steps of 256 alone,
// to hold the wrapping shortcut for far values to.
std::uint32_t PlainSample(const Layer& source, float x, float y)
{
    auto wrap = [](float v) {
        while (v < 0)
            v = float(v + 256);
        while (v >= 256)
            v = float(v - 256);
        return v;
    };
    const float wx = wrap(x), wy = wrap(y);
    const int x0 = int(std::floor(wx)), y0 = int(std::floor(wy));
    const int x1 = (x0 + 1) % 256, y1 = (y0 + 1) % 256;
    const float fx = float(wx - x0), fy = float(wy - y0), gx = float(1 - fx), gy = float(1 - fy);
    const float w00 = float(gx * gy), w10 = float(fx * gy), w01 = float(gx * fy), w11 = float(fx * fy);
    std::uint32_t result = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        auto c = [&](int col, int row) { return double((source[row * 256 + col] >> shift) & 255); };
        const double s = double(w00) * c(x0, y0) + double(w10) * c(x1, y0) + double(w01) * c(x0, y1) +
                         double(w11) * c(x1, y1);
        result |= std::uint32_t(float(s)) << shift;
    }
    return result;
}

TEST(BilinearSample, AgreesWithThePlainSteps)
{
    Engine e;
    FillLayer(e, 0, 4242);
    std::uint32_t state = 1;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < 200000; ++i) {
        const float scale = (i % 3 == 0) ? 1e-6f : (i % 3 == 1) ? 0.01f : 0.3f;
        const float x = (float(int(next() >> 8) % 400000) - 200000) * scale;
        const float y = (float(int(next() >> 8) % 400000) - 200000) * scale;
        ASSERT_EQ(BilinearSample(e.pixels(0), x, y), PlainSample(e.pixels(0), x, y)) << x << "," << y;
    }
}

// The row sampler against the one-position sampler and the plain steps: near
// positions of every size of fraction, tiny negatives, whole numbers, far
// ones past the row sampler's shortcut, and values that are not finite.
TEST(BilinearSampleRow, AgreesWithOnePositionAtATime)
{
    Engine e;
    FillLayer(e, 0, 777);
    const float special[] = {-1e-8f, -1e-30f, -0.0f, 0.0f, 255.99998f, 256.0f, -256.0f, -511.99997f, 511.99997f,
                             512.0f, -512.0f, 1e10f, -3e38f, std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    std::uint32_t state = 99;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    float u[kSide], v[kSide];
    std::uint32_t row[kSide];
    for (int pass = 0; pass < 400; ++pass) {
        const float scale = pass % 4 == 0 ? 1e-6f : pass % 4 == 1 ? 0.01f : pass % 4 == 2 ? 0.3f : 0.004f;
        for (int k = 0; k < kSide; ++k) {
            u[k] = (float(int(next() >> 8) % 400000) - 200000) * scale;
            v[k] = (float(int(next() >> 8) % 400000) - 200000) * scale;
            if (next() % 16 == 0)
                u[k] = special[next() % std::size(special)];
            if (next() % 16 == 0)
                v[k] = special[next() % std::size(special)];
        }
        BilinearSampleRow(e.pixels(0), u, v, row);
        for (int k = 0; k < kSide; ++k) {
            ASSERT_EQ(row[k], BilinearSample(e.pixels(0), u[k], v[k])) << u[k] << "," << v[k];
            if (std::fabs(u[k]) < 1e5f && std::fabs(v[k]) < 1e5f) {
                ASSERT_EQ(row[k], PlainSample(e.pixels(0), u[k], v[k])) << u[k] << "," << v[k];
            }
        }
    }
}

}  // namespace
}  // namespace zirvane
