// The measures a render at N is judged by: each must see the fault it is
// there for (a darker render, a seam, a render that is only the 256 one
// scaled up) and nothing where there is none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/resolution/measure.h"

namespace zirvane {
namespace {

using Pixels = std::vector<std::uint32_t>;

// A smooth 256 layer that tiles: each channel a sum of whole periods.
Pixels Smooth256()
{
    Pixels p(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            auto wave = [&](int kx, int ky, double phase) {
                return int(127.5 + 100 * std::sin(2 * M_PI * (kx * x + ky * y) / 256.0 + phase));
            };
            p[std::size_t(y) * 256 + x] = std::uint32_t(wave(1, 2, 0.3)) << 16 | std::uint32_t(wave(3, 1, 1.0)) << 8 |
                                          std::uint32_t(wave(2, 3, 2.0));
        }
    return p;
}

// Each texel as s x s pixels.
Pixels Upscaled(const Pixels& p256, int side)
{
    const int s = side / 256;
    Pixels p(std::size_t(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            p[std::size_t(y) * side + x] = p256[std::size_t(y / s) * 256 + x / s];
    return p;
}

TEST(ResolutionMeasure, TheUpscaleIsExactUnseamedAndDiffersNowhere)
{
    const Pixels p256 = Smooth256();
    for (const int side : {512, 1024}) {
        const Pixels up = Upscaled(p256, side);
        const Likeness l = Compare(up.data(), side, p256.data());
        EXPECT_TRUE(l.Equal()) << side;
        EXPECT_TRUE(std::isinf(l.WorstPsnr())) << side;
        EXPECT_EQ(DifferingFraction(up.data(), side, p256.data()), 0.0) << side;
        // Neighbours a texel apart see the 256 render's own ratios.
        const SeamRatio at = Seams(up.data(), side, side / 256), at256 = Seams(p256.data(), 256, 1);
        EXPECT_DOUBLE_EQ(at.x, at256.x) << side;
        EXPECT_DOUBLE_EQ(at.y, at256.y) << side;
        EXPECT_TRUE(TilesAsWell(at, at256)) << side;
    }
}

// One pixel of each texel one level darker in one channel: a quarter level
// in the boxed mean at 512, known exactly.
TEST(ResolutionMeasure, LikenessKeepsTheSignAndSizeOfADifference)
{
    const Pixels p256 = Smooth256();
    Pixels up = Upscaled(p256, 512);
    for (int y = 0; y < 512; y += 2)
        for (int x = 0; x < 512; x += 2)
            up[std::size_t(y) * 512 + x] -= 0x000100;  // G, never 0 in Smooth256
    const Likeness l = Compare(up.data(), 512, p256.data());
    EXPECT_DOUBLE_EQ(l.signedMean[1], -0.25);
    EXPECT_DOUBLE_EQ(l.absolute[1], 0.25);
    EXPECT_NEAR(l.Psnr(1), 10 * std::log10(255.0 * 255.0 / 0.0625), 1e-9);
    EXPECT_TRUE(std::isinf(l.Psnr(0)) && std::isinf(l.Psnr(2)));
    EXPECT_DOUBLE_EQ(l.WorstBias(), 0.25);
    EXPECT_DOUBLE_EQ(DifferingFraction(up.data(), 512, p256.data()), 0.25);
    EXPECT_DOUBLE_EQ(DifferingFraction(up.data(), 512, p256.data(), 0xFF00FFu), 0.0);
}

// A seam put into an N render: the last 64 columns (rows) taken from 74
// pixels further on, so the edge is a step; the ratio along that axis is far
// above the 256 one.
TEST(ResolutionMeasure, ASeamAtNIsSeenOnEachAxis)
{
    const Pixels p256 = Smooth256();
    const SeamRatio at256 = Seams(p256.data(), 256, 1);
    struct Case {
        const char* name;
        bool alongX;
    };
    for (const Case c : {Case{"x", true}, Case{"y", false}}) {
        const int side = 512;
        Pixels up = Upscaled(p256, side);
        Pixels moved = up;
        for (int a = 0; a < side; ++a)
            for (int b = side - 64; b < side; ++b) {
                const int from = (b + 74) % side;
                if (c.alongX)
                    moved[std::size_t(a) * side + b] = up[std::size_t(a) * side + from];
                else
                    moved[std::size_t(b) * side + a] = up[std::size_t(from) * side + a];
            }
        const SeamRatio at = Seams(moved.data(), side, 2);
        EXPECT_FALSE(TilesAsWell(at, at256)) << c.name;
        EXPECT_GT(c.alongX ? at.x : at.y, 1.25 * (c.alongX ? at256.x : at256.y) + 0.25) << c.name;
    }
}

// Line 0 is the edge, measured as Seams measures it: a ramp of one level a
// texel steps down by 255 there and stands far above every line inside;
// moved 100 texels on, the step is measured at line 100 by the same pairs
// and the edge is as a line inside.
TEST(ResolutionMeasure, EveryLineBetweenTexelsIsMeasuredAsTheEdge)
{
    const int side = 512, s = 2;
    for (const bool alongX : {true, false}) {
        Pixels ramp(std::size_t(side) * side), moved(ramp.size());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int along = alongX ? x : y;
                ramp[std::size_t(y) * side + x] = std::uint32_t(along / s) << 8;
                moved[std::size_t(y) * side + x] = std::uint32_t((along / s + 256 - 100) % 256) << 8;
            }
        const LineRatios lines = SeamsAtLines(ramp.data(), side);
        const std::vector<double>& across = alongX ? lines.x : lines.y;
        const SeamRatio edge = Seams(ramp.data(), side, s);
        EXPECT_DOUBLE_EQ(across[0], alongX ? edge.x : edge.y) << alongX;
        EXPECT_GT(across[0], 100 * lines.LargestInside(alongX ? 0 : 1)) << alongX;

        const LineRatios movedLines = SeamsAtLines(moved.data(), side);
        const std::vector<double>& movedAcross = alongX ? movedLines.x : movedLines.y;
        EXPECT_DOUBLE_EQ(movedAcross[100], across[0]) << alongX;
        EXPECT_LT(movedAcross[0], 1) << alongX;
        EXPECT_DOUBLE_EQ(movedLines.LargestInside(alongX ? 0 : 1), across[0]) << alongX;
    }
}

// A triangle wave of one level a texel along x in R: a smooth field through
// it puts a pixel a quarter texel off its texel's centre (at 512; on average
// at 1024) across a level a quarter of the time, half that at the four
// texels where the slope turns. The 256 render scaled up differs nowhere,
// which the measure tells from a render that follows the field.
TEST(ResolutionMeasure, ASmoothFieldMovesItsShareOffTheUpscale)
{
    Pixels ramp(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ramp[std::size_t(y) * 256 + x] = std::uint32_t(x <= 127 ? x : 255 - x) << 16;
    const double expected = (252 * 0.25 + 4 * 0.125) / 256;
    for (const int side : {512, 1024}) {
        EXPECT_DOUBLE_EQ(SmoothFieldDifferingFraction(ramp.data(), side, 0xFF0000u), expected) << side;
        EXPECT_DOUBLE_EQ(SmoothFieldDifferingFraction(ramp.data(), side, 0x00FFFFu), 0.0) << side;
        const Pixels up = Upscaled(ramp, side);
        EXPECT_EQ(DifferingFraction(up.data(), side, ramp.data()), 0.0) << side;
    }
}

// The quarter-level floor decides only edges whose differences are
// themselves below a level: a nearly flat layer whose 256 edge happens to be
// smoother than its inside.
TEST(ResolutionMeasure, AFlatLayerTilesByItsEdgesLevels)
{
    struct Case {
        SeamRatio at, at256;
        bool tiles;
    };
    const Case cases[] = {
        {{1.07, 1.0, 0.165, 0.15}, {0.35, 1.0, 0.055, 0.15}, true},   // edge 0.11 level above: invisible
        {{1.07, 1.0, 1.65, 1.5}, {0.35, 1.0, 0.55, 1.5}, false},      // 1.1 levels above: a seam
        {{0.68, 1.0, 5.0, 5.0}, {0.35, 1.0, 1.0, 5.0}, true},         // within 1.25 x 0.35 + 0.25
        {{0.70, 1.0, 5.0, 5.0}, {0.35, 1.0, 1.0, 5.0}, false},
        {{1.0, 2.0, 5.0, 10.0}, {1.0, 1.0, 5.0, 5.0}, false},         // the y axis alone
    };
    for (const Case& c : cases)
        EXPECT_EQ(TilesAsWell(c.at, c.at256), c.tiles) << c.at.x << " " << c.at.edgeX << " " << c.at.y;
}

}  // namespace
}  // namespace zirvane
