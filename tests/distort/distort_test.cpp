// Sine distort, twirl, offset and map distort.
#include <cmath>
#include <functional>

#include "definitions/definitions.h"
#include "distort/distort.h"
#include "engine/core/kept_tables.h"
#include "support/layers.h"
#include "support/outlets.h"
#include "support/records.h"

namespace zirvane {
namespace {

using namespace zirvane::testing;

// Where each result pixel must come from: a source column and row, before wrapping.
using SourceOf = std::function<std::pair<int, int>(int x, int y)>;

void ExpectMovedFrom(Engine& e, const Layer& before, int layer, const SourceOf& source, const char* what)
{
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const auto [sx, sy] = source(x, y);
            wrong += At(e, layer, x, y) != before[(sy & 255) * kSide + (sx & 255)];
        }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(SineDistort, WholePixelDisplacements)
{
    struct Case {
        int xSines, ySines, xAmp, yAmp, xShift, yShift;
        SourceOf source;
        const char* what;
    };
    const SourceOf unchanged = [](int x, int y) { return std::pair{x, y}; };
    const Case cases[] = {
        {3, 7, 0, 0, 40, 90, unchanged, "both amplitudes 0"},
        {0, 0, 200, 5, 0, 0, [](int x, int y) { return std::pair{x, y + 5}; },
         "X-sines 0 cancels the sideways wave, Y-sines 0 shifts every column"},
        {0, 0, 9, 255, 17, 3, [](int x, int y) { return std::pair{x, y + 255}; }, "a shift beyond the layer wraps"},
    };
    for (const Case& c : cases) {
        Engine e;
        FillLayer(e, 2, 99);
        const Layer before = e.pixels(2);
        SineDistort(e, 2, c.xSines, c.ySines, c.xAmp, c.yAmp, c.xShift, c.yShift);
        ExpectMovedFrom(e, before, 2, c.source, c.what);
        EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::SineDistort, {2, c.xSines, c.ySines, c.xAmp, c.yAmp, c.xShift, c.yShift})));
    }
}

// The vertical wave is a cosine of the column: +8 rows at column 0, -8 at
// column 128, and nothing moves sideways.
TEST(SineDistort, VerticalWaveIsACosineOfTheColumn)
{
    Engine e;
    FillLayer(e, 0, 7);
    const Layer before = e.pixels(0);
    SineDistort(e, 0, 1, 1, 0, 8, 0, 0);
    for (int y = 0; y < kSide; ++y) {
        EXPECT_EQ(At(e, 0, 0, y), before[((y + 8) & 255) * kSide + 0]) << y;
        EXPECT_EQ(At(e, 0, 128, y), before[((y - 8) & 255) * kSide + 128]) << y;
    }
}

// Outside the disc the sample point is (x + 0.5, y + 0.5): within one unit per
// channel the average of the 2 x 2 block whose top-left corner the pixel is.
TEST(TwirlLayer, CornersAverageTheirBlock)
{
    const std::pair<int, int> corners[] = {{0, 0}, {10, 3}, {3, 10}, {250, 6}, {255, 0}, {2, 255}, {255, 255}, {230, 240}};
    for (int amount : {0, 60, 127, 128, 255}) {
        Engine e;
        FillLayer(e, 1, 5);
        Engine original;
        FillLayer(original, 1, 5);
        TwirlLayer(e, 1, amount);
        for (const auto& [x, y] : corners) {
            for (int shift = 0; shift <= 16; shift += 8) {
                const double mean = (ChannelOf(At(original, 1, x, y), shift) + ChannelOf(At(original, 1, x + 1, y), shift) +
                                     ChannelOf(At(original, 1, x, y + 1), shift) +
                                     ChannelOf(At(original, 1, x + 1, y + 1), shift)) / 4.0;
                EXPECT_LE(std::abs(ChannelOf(At(e, 1, x, y), shift) - mean), 1.0)
                    << "amount " << amount << " at " << x << "," << y << " shift " << shift;
            }
        }
    }
}

// On a ramp (red = column, green = row) each result tells where it sampled.
// Amount a and 255 - a turn by the same angle in opposite directions, so the
// sample points of a pixel and of its mirror image across the vertical axis
// mirror each other: red adds up to 256, green agrees.
TEST(TwirlLayer, OppositeAmountsTurnOppositeWays)
{
    for (int amount : {0, 20, 90, 127}) {
        Engine a, b;
        FillRamp(a, 0);
        FillRamp(b, 0);
        TwirlLayer(a, 0, amount);
        TwirlLayer(b, 0, 255 - amount);
        int checked = 0, moved = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                if (std::hypot(x - 127.5, y - 127.5) > 100)
                    continue;
                const std::uint32_t p = At(a, 0, x, y), q = At(b, 0, 255 - x, y);
                const int redSum = ChannelOf(p, 16) + ChannelOf(q, 16);
                ASSERT_TRUE(redSum >= 253 && redSum <= 256) << amount << " at " << x << "," << y << ": " << redSum;
                ASSERT_LE(std::abs(ChannelOf(p, 8) - ChannelOf(q, 8)), 1) << amount << " at " << x << "," << y;
                moved += std::abs(ChannelOf(p, 16) - x) > 2;
                ++checked;
            }
        }
        EXPECT_GT(moved, amount < 127 ? checked / 4 : -1) << "amount " << amount << " barely turns";
    }
}

// Amount 0 turns a pixel 85.5 below the centre by about a quarter turn
// (cos(-42.5 * 3.984375 * pi / 256) = -0.486, 65.8 of 256), towards the right:
// it samples near column 213, row 124.
TEST(TwirlLayer, AmountZeroTurnsBelowTowardsTheRight)
{
    Engine e;
    FillRamp(e, 0);
    TwirlLayer(e, 0, 0);
    EXPECT_NEAR(ChannelOf(At(e, 0, 128, 213), 16), 213, 2);
    EXPECT_NEAR(ChannelOf(At(e, 0, 128, 213), 8), 124, 2);
}

// Amount 128 turns by almost exactly one whole turn: every pixel samples half
// a pixel right and down of itself.
TEST(TwirlLayer, MiddleAmountOnlyResamples)
{
    Engine e;
    FillRamp(e, 3);
    TwirlLayer(e, 3, 128);
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 255; ++x) {
            ASSERT_EQ(ChannelOf(At(e, 3, x, y), 16), x) << x << "," << y;
            ASSERT_EQ(ChannelOf(At(e, 3, x, y), 8), y) << x << "," << y;
        }
    EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::Twirl, {3, 128})));
}

// The twirl's steps exactly as they read, pixel by pixel, to hold the tables
// of angles, distances and turns to.
Layer PlainTwirl(const Layer& in, int amount)
{
    const double twoPi = 6.283185307179586;
    Layer out{};
    const float s = float((amount - 127.5) * 0.03125);
    const float sigma = s > 0 ? -1.0f : 1.0f;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float dx = float(x - 127.5), dy = float(y - 127.5);
            const float r = float(std::sqrt(double(dx) * dx + double(dy) * dy));
            const float a = float(std::atan2(double(dx), double(dy)) * 128 * 0.3183098861837907);
            const float e = float(128 - double(r));
            float t = e >= 0 ? float(std::cos(double(e) * s * twoPi * 0.001953125) * 128 + 128) : 0.0f;
            t = float(sigma * t);
            const float m = float((double(a) + t) * twoPi * 0.00390625);
            const float u = float(std::sin(double(m)) * r + 128), v = float(std::cos(double(m)) * r + 128);
            out[y * kSide + x] = BilinearSample(in, u, v);
        }
    return out;
}

TEST(TwirlLayer, AgreesWithThePlainSteps)
{
    // Each amount twice, on other pixels: the first twirl works its positions
    // out, the second takes them as kept. There are more amounts than are
    // kept, so the later ones are worked out into the storage of amounts dropped.
    ForgetKeptTables();
    for (int amount : {0, 1, 64, 127, 128, 200, 255}) {
        for (int fill : {50 + amount, 7 + amount}) {
            Engine e;
            FillLayer(e, 0, fill);
            const Layer expected = PlainTwirl(e.pixels(0), amount);
            TwirlLayer(e, 0, amount);
            EXPECT_EQ(e.pixels(0), expected) << "amount " << amount << ", fill " << fill;
        }
    }
}

TEST(TwirlLayer, UniformLayerLosesAtMostOne)
{
    Engine e;
    FillUniform(e, 2, 0x80C0FF);
    TwirlLayer(e, 2, 30);
    for (std::uint32_t p : e.pixels(2)) {
        ASSERT_GE(ChannelOf(p, 16), 0x7F);
        ASSERT_LE(ChannelOf(p, 16), 0x80);
        ASSERT_GE(ChannelOf(p, 0), 0xFE);
    }
}

TEST(OffsetLayer, MovesLeftAndUpCyclically)
{
    struct Case { int xOffset, yOffset; };
    for (const Case c : {Case{1, 0}, Case{0, 255}, Case{77, 200}, Case{0, 0}}) {
        Engine e;
        FillLayer(e, 1, 3);
        const Layer before = e.pixels(1);
        OffsetLayer(e, 1, c.xOffset, c.yOffset);
        ExpectMovedFrom(e, before, 1, [&](int x, int y) { return std::pair{x + c.xOffset, y + c.yOffset}; },
                        "offset");
        EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::Offset, {1, c.xOffset, c.yOffset})));
    }
}

TEST(OffsetLayer, ComplementRestoresTheLayer)
{
    for (int a : {1, 77, 128, 255}) {
        Engine e;
        FillLayer(e, 0, 11);
        const Layer before = e.pixels(0);
        OffsetLayer(e, 0, a, 0);
        OffsetLayer(e, 0, 256 - a, 0);
        EXPECT_EQ(e.pixels(0), before) << "x " << a;
        OffsetLayer(e, 0, 0, a);
        OffsetLayer(e, 0, 0, 256 - a);
        EXPECT_EQ(e.pixels(0), before) << "y " << a;
    }
}

TEST(MapDistort, UniformMaps)
{
    struct Case {
        std::uint32_t map;
        int xChannel, xAmp, yChannel, yAmp;
        std::function<std::uint32_t(const Engine&, int x, int y)> expected;
        const char* what;
    };
    auto pixel = [](const Engine& e, int x, int y) { return e.pixels(0)[(y & 255) * kSide + (x & 255)]; };
    const Case cases[] = {
        {0x804020, 0, 2, 1, 0, [&](const Engine& e, int x, int y) { return pixel(e, x + 1, y); },
         "red 128, X-amplitude 2: one column left"},
        {0x804020, 2, 0, 0, 2, [&](const Engine& e, int x, int y) { return pixel(e, x, y + 1); },
         "red 128, Y-amplitude 2: one row up"},
        {0x404040, 1, 2, 1, 0, [&](const Engine& e, int x, int y) { return Mid(pixel(e, x, y), pixel(e, x + 1, y)); },
         "green 64, X-amplitude 2: half a column"},
        {0x00FF00, 0, 255, 2, 255, pixel, "map values 0 leave the layer"},
        {0xFFFFFF, 0, 0, 1, 0, pixel, "amplitudes 0 leave the layer"},
    };
    for (const Case& c : cases) {
        Engine e, original;
        FillLayer(e, 0, 21);
        FillLayer(original, 0, 21);
        FillUniform(e, 3, c.map);
        MapDistort(e, 0, 3, c.xChannel, c.xAmp, 3, c.yChannel, c.yAmp);
        int wrong = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                wrong += At(e, 0, x, y) != c.expected(original, x, y);
        EXPECT_EQ(wrong, 0) << c.what;
        EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::MapDistort, {0, 3, c.xChannel, c.xAmp, 3, c.yChannel, c.yAmp})));
    }
}

// A map that is the target itself is read as the target was before the pass.
TEST(MapDistort, TargetAsItsOwnMap)
{
    Engine self, copy;
    FillLayer(self, 2, 8);
    FillLayer(copy, 2, 8);
    copy.pixels(1) = copy.pixels(2);
    MapDistort(self, 2, 2, 0, 200, 2, 2, 31);
    MapDistort(copy, 2, 1, 0, 200, 1, 2, 31);
    EXPECT_EQ(self.pixels(2), copy.pixels(2));
    EXPECT_NE(self.pixels(2), copy.pixels(1));
}

}  // namespace
}  // namespace zirvane
