// Invert, contrast, brightness and scale: per-byte facts over every byte value.
#include <gtest/gtest.h>

#include <algorithm>

#include "colour/colour.h"
#include "definitions/definitions.h"
#include "support/layers.h"

namespace zirvane {
namespace {

using testing::FillGreyRamp;
using testing::FillMixed;

struct ByteCase {
    int in, expected;
};

// Runs `op` over a ramp holding every byte in every channel and checks that
// each listed input byte became its expected byte in all three channels.
template <typename Op>
void ExpectBytes(const char* what, Op op, std::initializer_list<ByteCase> cases)
{
    Engine e;
    FillGreyRamp(e, 1);
    op(e, 1);
    for (const ByteCase& c : cases)
        EXPECT_EQ(e.pixels(1)[c.in], std::uint32_t(c.expected) * 0x010101u) << what << ": byte " << c.in;
}

TEST(Contrast, ReferenceBytes)
{
    auto contrast = [](int a) { return [a](Engine& e, int layer) { ContrastLayer(e, layer, a); }; };
    // The page's default 0 flattens to grey 128.
    ExpectBytes("a=0", contrast(0), {{0, 128}, {1, 128}, {128, 128}, {200, 128}, {255, 128}});
    // 32 is neutral except that 0 becomes 1: the clamp stops at -127.
    ExpectBytes("a=32", contrast(32), {{0, 1}, {1, 1}, {2, 2}, {127, 127}, {128, 128}, {129, 129}, {255, 255}});
    ExpectBytes("a=16", contrast(16), {{0, 64}, {1, 65}, {127, 128}, {129, 128}, {130, 129}, {255, 191}});
    ExpectBytes("a=255", contrast(255), {{0, 1}, {127, 121}, {128, 128}, {129, 135}, {255, 255}});
}

// Every amount against the plain definition: (v - 128) * a / 32 truncated
// toward zero, clamped to -127..127, plus 128, which never gives 0.
TEST(Contrast, EveryAmountMatchesDefinition)
{
    Engine e;
    for (int a = 0; a < 256; ++a) {
        FillGreyRamp(e, 0);
        ContrastLayer(e, 0, a);
        for (int v = 0; v < 256; ++v) {
            const int t = std::clamp(int((v - 128) * (a / 32.0)), -127, 127);
            ASSERT_EQ(e.pixels(0)[v], std::uint32_t(t + 128) * 0x010101u) << "a=" << a << " v=" << v;
        }
    }
}

TEST(Invert, TwiceRestoresAndFlipsEveryByte)
{
    Engine e;
    FillMixed(e, 2, 7);
    const Layer before = e.pixels(2);
    InvertLayer(e, 2);
    for (int i = 0; i < kPixels; ++i)
        ASSERT_EQ(e.pixels(2)[i], before[i] ^ 0xFFFFFFu);
    InvertLayer(e, 2);
    EXPECT_EQ(e.pixels(2), before);
}

TEST(Brightness, ReferenceBytes)
{
    auto bright = [](int a) { return [a](Engine& e, int layer) { BrightnessLayer(e, layer, a); }; };
    ExpectBytes("a=0", bright(0), {{0, 0}, {128, 0}, {255, 0}});
    // 127 is not the identity: every non-zero byte drops by one.
    ExpectBytes("a=127", bright(127), {{0, 0}, {1, 0}, {2, 1}, {128, 127}, {255, 254}});
    ExpectBytes("a=64", bright(64), {{255, 128}, {127, 63}, {0, 0}});
    ExpectBytes("a=255", bright(255), {{0, 254}, {100, 254}, {254, 254}, {255, 255}});
    ExpectBytes("a=129", bright(129), {{0, 2}, {1, 2}, {2, 3}, {3, 4}});
}

TEST(Brightness, At128ChangesNothingButStillRecords)
{
    Engine e;
    FillMixed(e, 3, 11);
    const Layer before = e.pixels(3);
    BrightnessLayer(e, 3, 128);
    EXPECT_EQ(e.pixels(3), before);
    EXPECT_EQ(e.FilterCount, 1);
}

// Every colour byte v becomes the blend-table entry at row a, column v.
TEST(Brightness, EveryAmountIsItsBlendTableRow)
{
    Engine e;
    for (int a = 0; a < 256; ++a) {
        FillGreyRamp(e, 0);
        BrightnessLayer(e, 0, a);
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(e.pixels(0)[v], BlendTables()[a * 256 + v] * 0x010101u) << "a=" << a << " v=" << v;
    }
}

struct ScaleCase {
    int low, high, in, expected;
};

TEST(Scale, ReferenceValues)
{
    const ScaleCase cases[] = {
        // The page's defaults: every non-zero value drops by one (the divisor is 256).
        {0, 255, 0, 0}, {0, 255, 1, 0}, {0, 255, 128, 127}, {0, 255, 255, 254},
        // Equal bounds set the whole channel.
        {77, 77, 0, 77}, {77, 77, 255, 77}, {0, 0, 255, 0}, {255, 255, 0, 255},
        // Inverted bounds invert the ramp, reaching high exactly.
        {255, 0, 0, 255}, {255, 0, 1, 254}, {255, 0, 128, 127}, {255, 0, 255, 0},
        {100, 200, 0, 100}, {100, 200, 255, 199}, {200, 100, 255, 100}, {200, 100, 128, 150},
    };
    for (const ScaleCase& c : cases)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_TRUE(testing::ChangesOnlyChannel(channel, c.in, c.expected, [&](Engine& e, int layer, int ch) {
                ScaleChannel(e, layer, ch, c.low, c.high);
            })) << "low " << c.low << " high " << c.high << " in " << c.in;
}

// Against the plain definition: low + v * (d / 256) in single precision,
// truncated, with a zero span d taken as 1.
TEST(Scale, MatchesSinglePrecisionDefinition)
{
    Engine e;
    for (int low = 0; low < 256; low += 3) {
        for (int high = 0; high < 256; high += 2) {
            FillGreyRamp(e, 0);
            ScaleChannel(e, 0, 1, low, high);
            const float k = float(high == low ? 1 : high - low) / 256.0f;
            for (int v = 0; v < 256; ++v)
                ASSERT_EQ(int((e.pixels(0)[v] >> 8) & 255), int(float(low) + float(v) * k))
                    << low << " " << high << " " << v;
        }
    }
}

}  // namespace
}  // namespace zirvane
