// The measures of a render at N against the render at 256: how like it is
// once boxed down to 256, how well it tiles, and how far it is from the 256
// render scaled up.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace zirvane {

// An N x N render boxed down to 256 (each texel the mean of its s x s pixels,
// not rounded) against a 256 render, per channel (0 R, 1 G, 2 B) and over
// all three. The mean difference is down minus 256: negative is darker.
struct Likeness {
    std::array<double, 3> squared{}, absolute{}, signedMean{};
    double Psnr(int channel) const;  // infinite where equal
    double PsnrAll() const;
    double WorstPsnr() const;         // the least of the three
    double WorstAbsolute() const;     // the largest mean absolute difference
    double WorstBias() const;         // the largest |mean difference|
    bool Equal() const;
};
Likeness Compare(const std::uint32_t* render, int side, const std::uint32_t* render256);
// Two renders, each boxed down to 256: whether renders at N and 2N agree where
// both differ from the 256 render tells a 256 render that aliases.
Likeness CompareBoxed(const std::uint32_t* a, int sideA, const std::uint32_t* b, int sideB);

// The mean difference of neighbours across the wrap-around edge over that of
// the neighbours inside, along each axis, over the three channels. At N the
// neighbours are a texel (`spacing` = s pixels) apart, as at 256: the pairs
// that cross the edge are X and X + s - N for X >= N - s. A render that is
// the 256 one scaled up by whole texels then has the 256 render's ratios, and
// so does one that keeps a seam the 256 render has (envmap's spot, difference
// emboss's row carry) at its size in texels; with pixel neighbours (`spacing`
// 1) both would grow with s whatever the rule. 0 where the edge has no
// difference; infinite where only the edge has any.
struct SeamRatio {
    double x = 0, y = 0;
    // The mean differences across the edge themselves, in levels over the
    // three channels.
    double edgeX = 0, edgeY = 0;
};
SeamRatio Seams(const std::uint32_t* render, int side, int spacing);
// The same ratio at each of the 256 lines between texels along each axis:
// line k takes the pairs of neighbours a texel apart that straddle the
// boundary before texel k against all the other pairs, so line 0 is the
// wrap-around edge (Seams with texel neighbours). In a render that reads
// across the edge as inside, the edge measures what a line inside measures
// where the content is alike (brick's courses repeat every 64 texels), so an
// edge above every line inside of its kind is a break at the wrap, and one
// among them is content.
struct LineRatios {
    std::vector<double> x, y;
    // The largest ratio at a line inside, along x (axis 0) or y.
    double LargestInside(int axis) const;
};
LineRatios SeamsAtLines(const std::uint32_t* render, int side);
// Whether a render at N tiles as well as the 256 render: along each axis the
// ratio at most 1.25 times the 256 render's plus 0.25, or the edge's mean
// difference at most a quarter level above the 256 render's. The second
// decides only nearly flat layers (a long blur): where neighbours inside
// differ by a tenth of a level, the ratios compare where the levels' steps
// happen to fall, and a 256 edge a twentieth of a level smooth would hold the
// N render to a bound no render meets.
bool TilesAsWell(const SeamRatio& at, const SeamRatio& at256);

// The fraction of pixels of an N render whose channel bytes in `channels`
// (0xFF0000 R, 0xFFFFFF all) differ from the 256 render's texel that holds them.
double DifferingFraction(const std::uint32_t* render, int side, const std::uint32_t* render256,
                         std::uint32_t channels = 0xFFFFFFu);
// The share of pixels that would differ from the upscale if the render at
// `side` were a field that changes smoothly through the 256 render's values:
// a pixel d texels from its texel's centre, where the channel changes by g
// levels a texel (the central difference of the 256 render), crosses a level
// with a chance of |g . d| (at most 1); over the channels, the chance that
// any does. A flat or gently sloping layer has few pixels off the upscale
// whatever the rule; a render at N with far fewer than this misses detail a
// smooth field has (a lattice or table left at 256 texels gives none).
double SmoothFieldDifferingFraction(const std::uint32_t* render256, int side, std::uint32_t channels = 0xFFFFFFu);

}  // namespace zirvane
