// Sine colour, HSV and colorize: reference values per channel value or pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "colour/colour.h"
#include "definitions/definitions.h"
#include "support/layers.h"

namespace zirvane {
namespace {

using testing::FillGreyRamp;
using testing::Rgb;

TEST(SineColour, ReferenceValues)
{
    struct Case { int count, in, expected; };
    // Odd multiples of 64 sit a hair either side of the cosine's zero: the
    // rounding of the argument decides 126 or 127.
    const Case cases[] = {
        {1, 0, 0},   {1, 128, 254}, {1, 64, 126}, {1, 192, 127}, {1, 255, 0},
        {2, 32, 126}, {2, 96, 127},  {3, 64, 127}, {3, 192, 126}, {2, 128, 0},
        {0, 200, 0},  {100, 0, 0},   {255, 255, 0},
    };
    for (const Case& c : cases)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_TRUE(testing::ChangesOnlyChannel(channel, c.in, c.expected, [&](Engine& e, int layer, int ch) {
                SineColour(e, layer, ch, c.count);
            })) << "count " << c.count << " in " << c.in;
}

struct HsvCase {
    std::uint32_t in;
    int hue, desaturation;
    std::uint32_t expected;
};

TEST(Hsv, ReferencePixels)
{
    const HsvCase cases[] = {
        // The defaults are not the identity: truncation lowers the smaller channels.
        {Rgb(10, 20, 30), 0, 0, Rgb(9, 20, 30)},
        {Rgb(0, 5, 7), 0, 0, Rgb(0, 4, 7)},
        {Rgb(200, 100, 50), 0, 0, Rgb(200, 100, 50)},
        // Saturation slider at "Grey".
        {Rgb(200, 100, 50), 0, 255, Rgb(200, 200, 200)},
        {Rgb(200, 100, 50), 128, 0, Rgb(50, 150, 200)},
        {Rgb(255, 0, 0), 64, 0, Rgb(127, 255, 0)},
        // Saturation slider at 127.
        {Rgb(200, 100, 50), 0, 128, Rgb(200, 150, 125)},
        {Rgb(0, 0, 0), 200, 17, Rgb(0, 0, 0)},
    };
    for (const HsvCase& c : cases) {
        Engine e;
        e.pixels(1).fill(c.in);
        HsvAdjust(e, 1, c.hue, c.desaturation);
        EXPECT_EQ(e.pixels(1)[123], c.expected) << std::hex << c.in << std::dec << " hue " << c.hue
                                                 << " desaturation " << c.desaturation;
    }
}

TEST(Hsv, GreyPixelsStayUnderEverySetting)
{
    for (int hue = 0; hue < 256; hue += 17) {
        for (int desaturation = 0; desaturation < 256; desaturation += 51) {
            Engine e;
            FillGreyRamp(e, 0);
            const Layer before = e.pixels(0);
            HsvAdjust(e, 0, hue, desaturation);
            ASSERT_EQ(e.pixels(0), before) << hue << " " << desaturation;
        }
    }
}

// The largest channel always survives and no channel rises at the defaults.
TEST(Hsv, DefaultsKeepTheLargestChannelAndLowerOthersByAtMostOne)
{
    Engine e;
    testing::FillMixed(e, 0, 3);
    const Layer before = e.pixels(0);
    HsvAdjust(e, 0, 0, 0);
    for (int i = 0; i < kPixels; ++i) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const int was = int((before[i] >> shift) & 255), now = int((e.pixels(0)[i] >> shift) & 255);
            ASSERT_TRUE(now == was || now == was - 1) << i;
        }
        const auto largest = [](std::uint32_t p) { return std::max({p >> 16, (p >> 8) & 255, p & 255}); };
        ASSERT_EQ(largest(e.pixels(0)[i]), largest(before[i])) << i;
    }
}

// The pass works a row at a time without branches; it must give what the two
// conversions give, pixel by pixel, over many colours and settings.
TEST(Hsv, PassEqualsConversionsPixelByPixel)
{
    Engine e;
    for (int hue : {0, 1, 63, 64, 128, 191, 255}) {
        for (int desaturation : {0, 1, 128, 254, 255}) {
            testing::FillMixed(e, 0, std::uint32_t(hue * 31 + desaturation));
            const Layer before = e.pixels(0);
            HsvAdjust(e, 0, hue, desaturation);
            const float satFactor = float((255 - desaturation) * 0.00392156862745098);
            for (int i = 0; i < kPixels; i += 7) {
                const std::uint32_t p = before[i];
                const Hsv c = RgbToHsv(int(p >> 16), int((p >> 8) & 255), int(p & 255));
                const std::uint32_t expected =
                    HsvToRgb(c.v, float(double(satFactor) * c.s), float(hue * 1.40625 + c.h));
                ASSERT_EQ(e.pixels(0)[i], expected) << std::hex << p << std::dec << " " << hue << " " << desaturation;
            }
        }
    }
}

TEST(Hsv, ConversionFacts)
{
    struct Case { int r, g, b; float h, s; };
    const Case cases[] = {
        {0, 0, 0, -1.0f, 0.0f},      {90, 90, 90, -1.0f, 0.0f},    {255, 0, 0, 0.0f, 1.0f},
        {0, 255, 0, 120.0f, 1.0f},   {0, 0, 255, 240.0f, 1.0f},    {255, 0, 255, 300.0f, 1.0f},
        // Ties: red wins over green (hue 60 from the red branch), green over blue.
        {255, 255, 0, 60.0f, 1.0f},  {0, 255, 255, 180.0f, 1.0f},  {255, 0, 1, 360.0f - 60.0f / 255.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const Hsv hsv = RgbToHsv(c.r, c.g, c.b);
        EXPECT_FLOAT_EQ(hsv.h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsv.s, c.s);
        EXPECT_EQ(hsv.v, float(std::max({c.r, c.g, c.b})));
    }
}

// Whole layers against the definition, with top bytes set: every byte value
// in the chosen channel, the other two kept, the top byte cleared.
TEST(SineColour, WholeLayerMatchesTheDefinition)
{
    for (const int count : {1, 7, 100}) {
        std::uint32_t expected[256];
        for (int v = 0; v < 256; ++v) {
            const long double turns = static_cast<long double>(count * v) * 6.283185307179586L / 256.0L;
            expected[v] = std::uint32_t(127.0 - 127.0 * std::cos(static_cast<double>(turns)));
        }
        for (int channel = 0; channel < 3; ++channel) {
            Engine e;
            testing::FillMixed(e, 1, 5);
            for (int i = 0; i < kPixels; i += 5)
                e.pixels(1)[i] |= 0xC3000000u;
            const Layer before = e.pixels(1);
            SineColour(e, 1, channel, count);
            const int shift = ChannelShift(channel);
            for (int i = 0; i < kPixels; ++i)
                ASSERT_EQ(e.pixels(1)[i],
                          (before[i] & ChannelMask(channel)) | expected[(before[i] >> shift) & 255] << shift)
                    << "count " << count << " channel " << channel << " pixel " << i;
        }
    }
}

TEST(Colorize, GradientCases)
{
    struct Case { int channel, rMin, rMax, gMin, gMax, bMin, bMax, in; std::uint32_t expected; };
    const Case cases[] = {
        // Defaults (black to white) give grey at floor(255 v / 256).
        {0, 0, 255, 0, 255, 0, 255, 0, Rgb(0, 0, 0)},
        {0, 0, 255, 0, 255, 0, 255, 255, Rgb(254, 254, 254)},
        {0, 0, 255, 0, 255, 0, 255, 128, Rgb(127, 127, 127)},
        // Equal bounds: one colour everywhere.
        {1, 10, 10, 20, 20, 30, 30, 0, Rgb(10, 20, 30)},
        {1, 10, 10, 20, 20, 30, 30, 255, Rgb(10, 20, 30)},
        // A max below its min inverts that component and reaches the max exactly.
        {2, 255, 0, 0, 255, 0, 0, 0, Rgb(255, 0, 0)},
        {2, 255, 0, 0, 255, 0, 0, 255, Rgb(0, 254, 0)},
        {2, 255, 0, 0, 255, 0, 0, 1, Rgb(254, 0, 0)},
    };
    for (const Case& c : cases) {
        Engine e;
        // The other two channels of the source play no part.
        const int shift = ChannelShift(c.channel);
        e.pixels(3).fill((0x5A5A5Au & ChannelMask(c.channel)) | std::uint32_t(c.in) << shift);
        ColorizeLayer(e, 3, c.channel, c.rMin, c.rMax, c.gMin, c.gMax, c.bMin, c.bMax);
        EXPECT_EQ(e.pixels(3)[77], c.expected) << "channel " << c.channel << " in " << c.in;
        EXPECT_EQ(ColorizeGradient(c.rMin, c.rMax, c.gMin, c.gMax, c.bMin, c.bMax)[c.in], c.expected);
    }
}

// The layer pass against the gradient table, over every channel value in
// every channel, for a few settings with rising, falling and flat components.
TEST(Colorize, WholeLayerIsTheGradientOfEveryPixel)
{
    struct Setting { int rMin, rMax, gMin, gMax, bMin, bMax; };
    const Setting settings[] = {{0, 255, 0, 255, 0, 255}, {255, 3, 17, 200, 90, 90}, {1, 254, 254, 1, 128, 0}};
    for (const Setting& c : settings) {
        const auto gradient = ColorizeGradient(c.rMin, c.rMax, c.gMin, c.gMax, c.bMin, c.bMax);
        for (int channel = 0; channel < 3; ++channel) {
            Engine e;
            testing::FillMixed(e, 2, 11);
            const Layer before = e.pixels(2);
            ColorizeLayer(e, 2, channel, c.rMin, c.rMax, c.gMin, c.gMax, c.bMin, c.bMax);
            for (int i = 0; i < kPixels; ++i)
                ASSERT_EQ(e.pixels(2)[i], gradient[(before[i] >> ChannelShift(channel)) & 255])
                    << "channel " << channel << " pixel " << i;
        }
    }
}

}  // namespace
}  // namespace zirvane
