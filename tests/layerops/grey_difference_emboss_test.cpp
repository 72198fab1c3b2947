// Channel to grey and difference emboss, the two operations only texture files hold.
#include <gtest/gtest.h>

#include "layerops/layerops.h"
#include "support/layers.h"
#include "support/records.h"

namespace zirvane {
namespace {

TEST(ChannelToGrey, CopiesOneChannelIntoAllThree)
{
    struct Case { std::uint32_t pixel; int channel; std::uint32_t expected; };
    const Case cases[] = {{0xFF123456, 0, 0x121212}, {0x00123456, 1, 0x343434}, {0x00123456, 2, 0x565656},
                          {0x00777777, 0, 0x777777}};
    for (const Case& c : cases) {
        Engine e;
        e.pixels(1).fill(c.pixel);
        ChannelToGrey(e, 1, c.channel);
        EXPECT_EQ(e.pixels(1)[300], c.expected);
        EXPECT_EQ(testing::LastRecord(e), (MakeRecord(Opcode::ChannelToGrey, {1, c.channel})));
    }
}

// Every pixel of a varied layer, so that each vector lane and each step of
// the widest loop is held to the rule, not only one pixel of a flat layer.
TEST(ChannelToGrey, EveryPixelOfAVariedLayer)
{
    for (int channel = 0; channel < 3; ++channel) {
        Engine e;
        testing::FillLayer(e, 2, 7 + channel);
        const Layer before = e.pixels(2);
        ChannelToGrey(e, 2, channel);
        int wrong = 0;
        for (int i = 0; i < kPixels; ++i)
            wrong += e.pixels(2)[i] != ((before[i] >> (8 * (2 - channel))) & 255) * 0x010101u;
        EXPECT_EQ(wrong, 0) << "channel " << channel;
    }
}

// Each channel of the result is max(0, Q - P) with Q the pixel a rows down
// and a columns right, wrapping through the layer as one sequence.
TEST(DifferenceEmboss, PositiveDifferenceWithTheDiagonalNeighbour)
{
    for (int a : {0, 1, 3, 200, 255}) {
        Engine e;
        testing::FillLayer(e, 2, 99);
        const Layer before = e.pixels(2);
        DifferenceEmboss(e, 2, a);
        for (int i : {0, 1, 255, 256, 40000, 65535 - 257 * a % 65536, 65535}) {
            const std::uint32_t p = before[i], q = before[(i + 257 * a) % 65536];
            std::uint32_t expected = 0;
            for (int shift : {0, 8, 16})
                expected |= std::uint32_t(std::max(0, int((q >> shift) & 255) - int((p >> shift) & 255))) << shift;
            EXPECT_EQ(e.pixels(2)[i], expected) << "a " << a << " i " << i;
        }
        if (a == 0) {
            EXPECT_EQ(e.pixels(2), Layer{});
        }
    }
    Engine flat;
    flat.pixels(0).fill(0x405060);
    DifferenceEmboss(flat, 0, 17);
    EXPECT_EQ(flat.pixels(0), Layer{});
}

}  // namespace
}  // namespace zirvane
