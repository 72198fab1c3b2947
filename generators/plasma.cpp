// generators/plasma.cpp — one channel becomes the sum of a horizontal and a
// vertical sine wave, each making whole periods over 256 pixels.
#include <array>
#include <cmath>

#include "engine/core/exact_maths.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "generators/generators.h"

namespace zirvane {
namespace {

constexpr double kPi = 3.141592653589793;

// sin(count * 2 * (shift + i) * pi / 256) * 63: the integer product is exact,
// then it is multiplied by pi and divided by 256, in that order.
std::array<double, kSide> SineTerms(int count, int shift)
{
    std::array<double, kSide> arguments, terms;
    for (int i = 0; i < kSide; ++i)
        arguments[i] = double(count * 2 * (shift + i)) * kPi / 256;
    maths::SinCosRow(arguments.data(), kSide, terms.data(), nullptr);
    for (double& term : terms)
        term *= 63;
    return terms;
}

// Rows firstRow..endRow-1: the values into the scratch buffer and the channel.
void PlasmaRows(const double* xTerms, const double* yTerms, int shift, std::uint32_t mask, std::uint32_t* values,
                std::uint32_t* out, int firstRow, int endRow)
{
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < kSide; ++x)
            // The X value stays a double until the Y term is added; only the sum is truncated.
            values[y * kSide + x] = std::uint32_t(int(yTerms[y] + xTerms[x])) << shift;
    for (int i = firstRow * kSide; i < endRow * kSide; ++i)
        out[i] = (out[i] & mask) | values[i];
}

}  // namespace

void GeneratePlasma(Engine& e, int layer, int channel, int xCount, int yCount, int xShift, int yShift)
{
    std::array<double, kSide> xTerms = SineTerms(xCount, xShift);
    for (double& a : xTerms)
        a += 127;
    const std::array<double, kSide> yTerms = SineTerms(yCount, yShift);
    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);

    Layer& values = e.pixels(kScratchA);
    Layer& out = e.pixels(layer);
    ForLightRowBands([&](int firstRow, int endRow) {
        PlasmaRows(xTerms.data(), yTerms.data(), shift, mask, values.data(), out.data(), firstRow, endRow);
    });

    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Plasma, {layer, xCount, yCount, xShift, yShift, 0, 0, channel}));
}

}  // namespace zirvane
