// tools/resolution/measure.cpp — the likeness, seam and difference measures.
#include "tools/resolution/measure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zirvane {
namespace {

constexpr int k256 = 256;

inline int ChannelAt(std::uint32_t p, int channel) { return int((p >> (16 - 8 * channel)) & 255); }

double PsnrOf(double meanSquared)
{
    return meanSquared == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 / meanSquared);
}

double Ratio(double edge, double inside)
{
    if (edge == 0)
        return 0;
    return inside == 0 ? std::numeric_limits<double>::infinity() : edge / inside;
}

}  // namespace

double Likeness::Psnr(int channel) const { return PsnrOf(squared[channel]); }
double Likeness::PsnrAll() const { return PsnrOf((squared[0] + squared[1] + squared[2]) / 3); }
double Likeness::WorstPsnr() const { return std::min({Psnr(0), Psnr(1), Psnr(2)}); }
double Likeness::WorstAbsolute() const { return std::max({absolute[0], absolute[1], absolute[2]}); }
double Likeness::WorstBias() const
{
    return std::max({std::abs(signedMean[0]), std::abs(signedMean[1]), std::abs(signedMean[2])});
}
bool Likeness::Equal() const { return squared[0] == 0 && squared[1] == 0 && squared[2] == 0; }

Likeness CompareBoxed(const std::uint32_t* a, int sideA, const std::uint32_t* b, int sideB)
{
    const int sa = sideA / k256, sb = sideB / k256;
    auto boxed = [](const std::uint32_t* render, int side, int s, int x, int y, int c) {
        long sum = 0;
        for (int dy = 0; dy < s; ++dy)
            for (int dx = 0; dx < s; ++dx)
                sum += ChannelAt(render[std::size_t(y * s + dy) * side + std::size_t(x * s + dx)], c);
        return sum;
    };
    Likeness l;
    for (int y = 0; y < k256; ++y)
        for (int x = 0; x < k256; ++x)
            for (int c = 0; c < 3; ++c) {
                // The box means are kept exact: both sums in (sa sb)^2ths.
                const long square = long(sa) * sa * sb * sb;
                const double d = double(boxed(a, sideA, sa, x, y, c) * sb * sb - boxed(b, sideB, sb, x, y, c) * sa * sa) /
                                 double(square);
                l.squared[c] += d * d;
                l.absolute[c] += std::abs(d);
                l.signedMean[c] += d;
            }
    for (int c = 0; c < 3; ++c) {
        l.squared[c] /= k256 * k256;
        l.absolute[c] /= k256 * k256;
        l.signedMean[c] /= k256 * k256;
    }
    return l;
}

Likeness Compare(const std::uint32_t* render, int side, const std::uint32_t* render256)
{
    return CompareBoxed(render, side, render256, k256);
}

SeamRatio Seams(const std::uint32_t* render, int side, int spacing)
{
    auto at = [&](int x, int y) { return render[std::size_t(y) * side + std::size_t(x % side)]; };
    auto difference = [](std::uint32_t p, std::uint32_t q) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d += std::abs(ChannelAt(p, c) - ChannelAt(q, c));
        return double(d);
    };
    double edgeX = 0, insideX = 0, edgeY = 0, insideY = 0;
    for (int a = 0; a < side; ++a)
        for (int b = 0; b < side; ++b) {
            const bool crosses = b + spacing >= side;
            (crosses ? edgeX : insideX) += difference(at(b, a), at(b + spacing, a));
            (crosses ? edgeY : insideY) += difference(at(a, b), at(a, (b + spacing) % side));
        }
    const double edges = double(side) * spacing, insides = double(side) * (side - spacing);
    return {Ratio(edgeX / edges, insideX / insides), Ratio(edgeY / edges, insideY / insides), edgeX / edges,
            edgeY / edges};
}

LineRatios SeamsAtLines(const std::uint32_t* render, int side)
{
    const int s = side / k256;
    auto difference = [](std::uint32_t p, std::uint32_t q) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d += std::abs(ChannelAt(p, c) - ChannelAt(q, c));
        return double(d);
    };
    // The pair b, b + s straddles the boundary before texel (b + s) / s.
    std::vector<double> lineX(k256), lineY(k256);
    for (int a = 0; a < side; ++a)
        for (int b = 0; b < side; ++b) {
            const int line = (b + s) / s % k256;
            const int across = (b + s) % side;
            lineX[line] += difference(render[std::size_t(a) * side + b], render[std::size_t(a) * side + across]);
            lineY[line] += difference(render[std::size_t(b) * side + a], render[std::size_t(across) * side + a]);
        }
    auto ratios = [&](const std::vector<double>& lines) {
        double all = 0;
        for (const double l : lines)
            all += l;
        std::vector<double> r(k256);
        const double edges = double(side) * s, insides = double(side) * (side - s);
        for (int k = 0; k < k256; ++k)
            r[k] = Ratio(lines[k] / edges, (all - lines[k]) / insides);
        return r;
    };
    return {ratios(lineX), ratios(lineY)};
}

double LineRatios::LargestInside(int axis) const
{
    const std::vector<double>& r = axis == 0 ? x : y;
    return r.size() < 2 ? 0 : *std::max_element(r.begin() + 1, r.end());
}

bool TilesAsWell(const SeamRatio& at, const SeamRatio& at256)
{
    auto axis = [](double ratio, double ratio256, double edge, double edge256) {
        return ratio <= 1.25 * ratio256 + 0.25 || edge <= edge256 + 0.25;
    };
    return axis(at.x, at256.x, at.edgeX, at256.edgeX) && axis(at.y, at256.y, at.edgeY, at256.edgeY);
}

double DifferingFraction(const std::uint32_t* render, int side, const std::uint32_t* render256, std::uint32_t channels)
{
    const int s = side / k256;
    std::size_t differing = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (((render[std::size_t(y) * side + x] ^ render256[(y / s) * k256 + x / s]) & channels) != 0)
                ++differing;
    return double(differing) / (double(side) * side);
}

double SmoothFieldDifferingFraction(const std::uint32_t* render256, int side, std::uint32_t channels)
{
    const int s = side / k256;
    auto at = [&](int x, int y, int c) { return ChannelAt(render256[((y + k256) % k256) * k256 + (x + k256) % k256], c); };
    // The pixel's offset from its texel's centre in texels, (X mod s - phi) / s, by place in the texel.
    std::vector<double> offsets(static_cast<std::size_t>(s));
    for (int i = 0; i < s; ++i)
        offsets[i] = (i - (s - 1) / 2.0) / s;
    double expected = 0;
    for (int ty = 0; ty < k256; ++ty)
        for (int tx = 0; tx < k256; ++tx) {
            double gx[3], gy[3];
            for (int c = 0; c < 3; ++c) {
                gx[c] = (at(tx + 1, ty, c) - at(tx - 1, ty, c)) / 2.0;
                gy[c] = (at(tx, ty + 1, c) - at(tx, ty - 1, c)) / 2.0;
            }
            for (const double dy : offsets)
                for (const double dx : offsets) {
                    double same = 1;
                    for (int c = 0; c < 3; ++c)
                        if ((channels >> (16 - 8 * c)) & 255)
                            same *= 1 - std::min(1.0, std::abs(gx[c] * dx + gy[c] * dy));
                    expected += 1 - same;
                }
        }
    return expected / (double(side) * side);
}

}  // namespace zirvane
