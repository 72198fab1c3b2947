// generators/plasma_at.cpp — plasma at side N: the two sine terms taken at
// each pixel's texel position, their tables N entries long.
#include <cmath>
#include <vector>

#include "engine/core/exact_maths.h"
#include "generators/generators_at.h"

namespace zirvane {
namespace {

constexpr double kPi = 3.141592653589793;

// sin(count * 2 * (shift + t) * pi / 256) * 63 at t = h / (2s): the product
// count * (2 s shift + h) is an exact integer, then times pi and divided by
// 256 s, a power of two times 256, so at s = 1 it is the 256 table itself.
std::vector<double> SineTermsAt(int side, int scale, int count, int shift)
{
    std::vector<double> arguments(static_cast<std::size_t>(side)), terms(static_cast<std::size_t>(side));
    for (int x = 0; x < side; ++x)
        arguments[x] = double(count * (2 * scale * shift + at::HalfPixels(x, scale))) * kPi / (256 * scale);
    maths::SinCosRow(arguments.data(), side, terms.data(), nullptr);
    for (double& term : terms)
        term *= 63;
    return terms;
}

}  // namespace

void GeneratePlasmaAt(LayersAt& t, int layer, int channel, int xCount, int yCount, int xShift, int yShift)
{
    const int n = t.side;
    std::vector<double> xTerms = SineTermsAt(n, t.scale, xCount, xShift);
    for (double& a : xTerms)
        a += 127;
    const std::vector<double> yTerms = SineTermsAt(n, t.scale, yCount, yShift);
    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    std::uint32_t* out = t.pixels(layer);
    for (int y = 0; y < n; ++y) {
        std::uint32_t* row = out + std::size_t(y) * n;
        const double yTerm = yTerms[y];
        // The X value stays a double until the Y term is added; only the sum is truncated.
        for (int x = 0; x < n; ++x)
            row[x] = (row[x] & mask) | (std::uint32_t(int(yTerm + xTerms[x])) << shift);
    }
}

}  // namespace zirvane
