// What every colour operation records, when it shows its layer, and that a
// saved texture replays to the same pixels.
#include <gtest/gtest.h>

#include <functional>

#include "colour/colour.h"
#include "support/layers.h"
#include "support/outlets.h"
#include "support/records.h"
#include "engine/formats/texture_file.h"
#include "generators/generators.h"
#include "support/replay_check.h"

namespace zirvane {
namespace {

struct RecordCase {
    const char* name;
    int layer;
    // Runs the operation with fixed settings on `target` (the layer, or buffer 4).
    std::function<void(Engine&, int target)> run;
    FilterRecord expected;
    bool recordsFirst;
};

const RecordCase kCases[] = {
    {"invert", 2, [](Engine& e, int t) { InvertLayer(e, t); }, {31, 2}, false},
    {"contrast", 1, [](Engine& e, int t) { ContrastLayer(e, t, 200); }, {30, 1, 200}, false},
    {"brightness", 3, [](Engine& e, int t) { BrightnessLayer(e, t, 17); }, {33, 3, 17}, false},
    {"sine", 0, [](Engine& e, int t) { SineColour(e, t, 2, 100); }, {34, 0, 2, 100}, false},
    {"scale", 1, [](Engine& e, int t) { ScaleChannel(e, t, 1, 250, 3); }, {35, 1, 1, 250, 3}, false},
    {"hsv", 2, [](Engine& e, int t) { HsvAdjust(e, t, 64, 128); }, {36, 2, 64, 128}, false},
    {"colorize", 3, [](Engine& e, int t) { ColorizeLayer(e, t, 1, 1, 2, 3, 4, 5, 6); }, {37, 3, 1, 1, 2, 3, 4, 5, 6},
     true},
    {"emboss", 1, [](Engine& e, int t) { EmbossLayer(e, t); }, {39, 1}, false},
};

TEST(ColourRecords, LayoutAndShowOrder)
{
    for (const RecordCase& c : kCases) {
        Engine e;
        testing::RecordingOutlets log;
        e.setOutlets(&log);
        c.run(e, c.layer);
        EXPECT_EQ(e.FilterCount, 1) << c.name;
        EXPECT_EQ(testing::LastRecord(e), c.expected) << c.name;
        const std::string show = "show " + std::to_string(c.layer);
        const std::vector<std::string> order = c.recordsFirst ? std::vector<std::string>{"count 1", show}
                                                              : std::vector<std::string>{show, "count 1"};
        EXPECT_EQ(log.events, order) << c.name;
    }
}

// On the preview buffer with recording off an operation changes buffer 4
// only, exactly as it would change the layer, and leaves the list alone.
TEST(ColourRecords, PreviewRunTouchesOnlyBufferFour)
{
    for (const RecordCase& c : kCases) {
        Engine e;
        for (int i = 0; i < kLayerCount; ++i)
            testing::FillMixed(e, i, 100 + i);
        const Layer layer = e.pixels(c.layer);
        CopyToPreview(e, c.layer);
        e.RecordingEnabled = false;
        c.run(e, kPreviewBuffer);
        e.RecordingEnabled = true;
        EXPECT_EQ(e.FilterCount, 0) << c.name;
        EXPECT_EQ(e.FilterListLength, 0) << c.name;
        EXPECT_EQ(e.pixels(c.layer), layer) << c.name;
        EXPECT_NE(e.pixels(kPreviewBuffer), layer) << c.name;
        c.run(e, c.layer);
        EXPECT_EQ(e.pixels(kPreviewBuffer), e.pixels(c.layer)) << c.name;
    }
}

// A picture gives the layers content, every colour operation works over it,
// and the saved list loads back into the same four layers and the same list.
TEST(ColourRecords, ReplayEqualsLive)
{
    Engine live;
    std::vector<std::uint8_t> picture(kPictureBytes);
    for (int i = 0; i < kPictureBytes; ++i)
        picture[i] = std::uint8_t(i * 37 + (i >> 5) * 11);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        live.PictureColour0 = testing::Rgb(10 * layer, 200, 30);
        live.PictureColour1 = testing::Rgb(250, 40 * layer, 180);
        GeneratePicture(live, layer, picture.data(), live.PictureColour0, live.PictureColour1);
        EmbossLayer(live, layer);
    }
    for (const RecordCase& c : kCases)
        c.run(live, c.layer);
    BrightnessLayer(live, 0, 200);
    HsvAdjust(live, 0, 200, 30);
    ColorizeLayer(live, 1, 0, 255, 0, 30, 220, 128, 128);
    SineColour(live, 2, 0, 3);

    ExpectReplayEqualsLive(live);
}

}  // namespace
}  // namespace zirvane
