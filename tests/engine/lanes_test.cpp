// The lane types hold the same lanes whether they are the compilers' vector
// types or the portable arrays: every build of the test command runs these,
// the portable one on the arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/lanes.h"

namespace zirvane {
namespace {

using Bytes = Lanes<std::uint8_t, 16>;
using Words = Lanes<std::uint16_t, 8>;
using Pixels = Lanes<std::uint32_t, 4>;
using Doubles = Lanes<double, 2>;

// Lanes from their values, the rest 0 (both kinds take a subscript, neither
// the other's initialiser lists).
template <typename L, typename... V>
L Make(V... values)
{
    L lanes{};
    int i = 0;
    ((lanes[i++] = values), ...);
    return lanes;
}

template <typename L>
std::vector<long long> Values(const L& lanes, int count)
{
    std::vector<long long> values;
    for (int i = 0; i < count; ++i)
        values.push_back(static_cast<long long>(lanes[i]));
    return values;
}

using V = std::vector<long long>;

TEST(Lanes, IntegerLanesWrapWithinTheirWidthAndCompareUnsigned)
{
    const Bytes a = Make<Bytes>(200, 5, 16, 0x80, 0x0F), b = Make<Bytes>(100, 10, 17, 1, 0x0F);
    EXPECT_EQ(Values(a + b, 5), (V{44, 15, 33, 0x81, 0x1E}));
    EXPECT_EQ(Values(a - b, 5), (V{100, 251, 255, 0x7F, 0}));
    EXPECT_EQ(Values(a * b, 5), (V{32, 50, 16, 0x80, 0xE1}));
    EXPECT_EQ(Values(~a, 2), (V{55, 250}));
    EXPECT_EQ(Values(-a, 3), (V{56, 251, 240}));
    EXPECT_EQ(Values(a << 1, 5), (V{144, 10, 32, 0, 0x1E}));
    EXPECT_EQ(Values(a >> 7, 5), (V{1, 0, 0, 1, 0}));
    // All ones where it holds, compared as unsigned bytes: 200 < 100 does not.
    EXPECT_EQ(Values(Bytes(a < b), 5), (V{0, 255, 255, 0, 0}));
    EXPECT_EQ(Values(Bytes(a == b), 5), (V{0, 0, 0, 0, 255}));
    EXPECT_EQ(Values(Max(a, b), 5), (V{200, 10, 17, 0x80, 0x0F}));
    // A scalar on either side stands for every lane.
    EXPECT_EQ(Values(255 - a, 2), (V{55, 250}));
    EXPECT_EQ(Values(a & 0xF0, 5), (V{0xC0, 0, 0x10, 0x80, 0}));
    Bytes c = a;
    c |= 1;
    EXPECT_EQ(Values(c, 3), (V{201, 5, 17}));

    // 16-bit products wrap modulo 65536 (in int they would overflow).
    const Words w = Make<Words>(65535, 0xFF00, 300);
    EXPECT_EQ(Values(w * w, 3), (V{1, 0, 24464}));
    EXPECT_EQ(Values(w >> 8, 3), (V{255, 255, 1}));
    // A right shift of signed lanes keeps the sign.
    EXPECT_EQ(Values(Lanes<std::int8_t, 16>(Make<Bytes>(0x80, 0x7F)) >> 7, 2), (V{-1, 0}));
}

TEST(Lanes, ACastKeepsTheBitsAndHalfWordsAreTheWordsHalves)
{
    const Pixels p = Make<Pixels>(0x00010002u, 0xFFFFFFFFu);
    EXPECT_EQ(Values(Words(p), 4), (V{2, 1, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(Values(Bytes(p), 4), (V{2, 0, 1, 0}));
    EXPECT_EQ(Values(Pixels(Bytes(p)) & 0xFFFFFFu, 2), (V{0x10002, 0xFFFFFF}));

    std::uint32_t words[2] = {0x11112222u, 0x33334444u};
    const HalfWords halves = HalfWordsOf(words);
    halves[3] = std::uint16_t(halves[0] + 1);
    const ConstHalfWords read = halves;
    EXPECT_EQ(words[1], 0x22234444u);
    EXPECT_EQ(read[1], 0x1111u);
    EXPECT_EQ(HalfWordsOf(static_cast<const std::uint32_t*>(words))[2], 0x4444u);
}

TEST(Lanes, FloatingLanesRoundEachOperationAsIEEE)
{
    const Doubles x = Make<Doubles>(0.1, 0.0), y = Make<Doubles>(0.2, 3.0);
    EXPECT_EQ((x + y)[0], 0.1 + 0.2);
    EXPECT_EQ((x / y)[0], 0.1 / 0.2);
    EXPECT_EQ((x * y - y)[1], -3.0);
    // Negation flips the sign of zero too.
    EXPECT_TRUE(std::signbit((-x)[1]));
    const auto below = x < y;
    EXPECT_EQ(below[0], -1);
    EXPECT_EQ(sizeof below[0], sizeof(double));
}

}  // namespace
}  // namespace zirvane
