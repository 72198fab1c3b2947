// Emboss: horizontal differences over three rows, wrapping at every edge.
#include <gtest/gtest.h>

#include "colour/colour.h"
#include "support/layers.h"

namespace zirvane {
namespace {

using testing::At;
using testing::Rgb;

TEST(Emboss, FlatAndRowOnlyLayersBecomeGrey)
{
    Engine e;
    e.pixels(0).fill(Rgb(12, 200, 99));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            e.pixels(1)[y * kSide + x] = Rgb(y, 255 - y, (y * 7) & 255);
    EmbossLayer(e, 0);
    EmbossLayer(e, 1);
    for (int i = 0; i < kPixels; ++i) {
        ASSERT_EQ(e.pixels(0)[i], 0x808080u) << i;
        ASSERT_EQ(e.pixels(1)[i], 0x808080u) << i;
    }
}

// Left half 0, right half 255: a rising edge at x 127|128 and, through the
// wrap, a falling edge at x 255|0.
TEST(Emboss, EdgesClampAndWrap)
{
    Engine e;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            e.pixels(2)[y * kSide + x] = x < 128 ? 0 : 0xFFFFFFu;
    EmbossLayer(e, 2);
    struct Case { int x; std::uint32_t expected; };
    const Case cases[] = {{127, 0xFFFFFF}, {128, 0xFFFFFF}, {126, 0x808080}, {129, 0x808080},
                          {255, 0x000000}, {0, 0x000000},   {1, 0x808080},   {254, 0x808080}};
    for (const Case& c : cases)
        for (int y : {0, 1, 100, 255})
            EXPECT_EQ(At(e, 2, c.x, y), c.expected) << "x " << c.x << " y " << y;
}

// A single bright pixel in a corner reaches across both wraps, with each
// channel on its own.
TEST(Emboss, SinglePixelNeighbourhoodWraps)
{
    Engine e;
    e.pixels(3).fill(0);
    e.pixels(3)[0] = Rgb(10, 20, 30);  // (0, 0)
    EmbossLayer(e, 3);
    // Its right neighbour's left column, across three rows including the row-wrap.
    for (int y : {255, 0, 1}) {
        EXPECT_EQ(At(e, 3, 255, y), Rgb(138, 148, 158)) << y;  // (0,0) is to the right of x=255
        EXPECT_EQ(At(e, 3, 1, y), Rgb(118, 108, 98)) << y;     // and to the left of x=1
        EXPECT_EQ(At(e, 3, 0, y), 0x808080u) << y;
    }
    EXPECT_EQ(At(e, 3, 255, 2), 0x808080u);
    EXPECT_EQ(At(e, 3, 1, 254), 0x808080u);
}

}  // namespace
}  // namespace zirvane
