// Blur and direction blur.
#include <functional>

#include "definitions/definitions.h"
#include "distort/distort.h"
#include "support/layers.h"
#include "support/outlets.h"
#include "support/records.h"

namespace zirvane {
namespace {

using namespace zirvane::testing;

int C(const Layer& l, int x, int y, int shift) { return int((l[(y & 255) * kSide + (x & 255)] >> shift) & 255); }

// The five-point kernel written out plainly, to hold the in-place passes to.
Layer PlainBlurPass(const Layer& in)
{
    Layer out{};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int shift = 0; shift <= 16; shift += 8) {
                const int s = C(in, x - 1, y, shift) + C(in, x, y + 1, shift) + C(in, x, y - 1, shift) +
                              C(in, x + 1, y, shift) + 4 * C(in, x, y, shift);
                out[y * kSide + x] |= std::uint32_t(s >> 3) << shift;
            }
    return out;
}

TEST(BlurLayer, SinglePixelSpreadsToItsEdgeNeighbours)
{
    struct Case { int x, y; };
    for (const Case c : {Case{10, 20}, Case{0, 0}, Case{255, 128}, Case{40, 255}}) {
        Engine e;
        At(e, 1, c.x, c.y) = 0xFF0080;
        BlurLayer(e, 1, 1);
        int lit = 0;
        for (std::uint32_t p : e.pixels(1))
            lit += p != 0;
        EXPECT_EQ(lit, 5);
        EXPECT_EQ(At(e, 1, c.x, c.y), 0x7F0040u);
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            EXPECT_EQ(At(e, 1, c.x + dx, c.y + dy), 0x1F0010u) << c.x << "," << c.y << " + " << dx << "," << dy;
        EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::Blur, {1, 1})));
    }
}

TEST(BlurLayer, PassesFollowTheKernelAndMoveTheGauge)
{
    Engine e;
    FillLayer(e, 3, 77);
    Layer expected = e.pixels(3);
    for (int pass = 0; pass < 3; ++pass)
        expected = PlainBlurPass(expected);
    RecordingOutlets gauge;
    e.setOutlets(&gauge);
    BlurLayer(e, 3, 3);
    e.setOutlets(nullptr);
    EXPECT_EQ(e.pixels(3), expected);
    EXPECT_EQ(gauge.innerRanges, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(gauge.innerPositions, (std::vector<int>{0, 1, 2}));
}

TEST(BlurLayer, UniformLayerAndZeroPassesStayAsTheyAre)
{
    Engine e;
    FillUniform(e, 0, 0x12ABFF);
    BlurLayer(e, 0, 255);
    Layer uniform;
    uniform.fill(0x12ABFF);
    EXPECT_EQ(e.pixels(0), uniform);

    FillLayer(e, 2, 4);
    const Layer before = e.pixels(2);
    BlurLayer(e, 2, 0);
    EXPECT_EQ(e.pixels(2), before);
    EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::Blur, {2})));
}

// What DirectionBlur must give for a layer whose direction pass is `pass`.
Layer AfterTwoBlurPasses(const Layer& pass) { return PlainBlurPass(PlainBlurPass(pass)); }

// Where sample k of pixel (x, y) is read, before wrapping, for a uniform direction.
using SampleAt = std::function<std::pair<int, int>(int x, int y, int k)>;

TEST(DirectionBlur, UniformDirectionsReadTheseSamples)
{
    struct Case { int d, distance; SampleAt at; const char* what; };
    const Case cases[] = {
        {200, 1, [](int x, int y, int) { return std::pair{x, y}; }, "distance 1 is the pixel itself"},
        {0, 3, [](int x, int y, int k) { return std::pair{x, y + 2 * k}; }, "d 0 steps down, wrapping at the bottom"},
        // The single-precision cosine of d = 64 is a tiny negative number: the
        // row above, except in row 0, where truncation toward zero keeps it.
        {64, 3, [](int x, int y, int k) { return k == 0 ? std::pair{x, y} : std::pair{x + 2 * k, y == 0 ? 0 : y - 1}; },
         "d 64 steps right"},
        // Likewise the sine of d = 128: the column to the left, except in
        // column 0; rows above 0 wrap after truncation (-2 reads row 254).
        {128, 3, [](int x, int y, int k) { return k == 0 ? std::pair{x, y} : std::pair{x == 0 ? 0 : x - 1, y - 2 * k}; },
         "d 128 steps up"},
    };
    for (const Case& c : cases) {
        Engine e;
        FillLayer(e, 1, 31);
        FillUniform(e, 3, std::uint32_t(c.d) << 8);
        Layer pass{};
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (int shift = 0; shift <= 16; shift += 8) {
                    int sum = 0;
                    for (int k = 0; k < c.distance; ++k) {
                        const auto [sx, sy] = c.at(x, y, k);
                        sum += C(e.pixels(1), sx, sy, shift);
                    }
                    pass[y * kSide + x] |= std::uint32_t(sum / c.distance) << shift;
                }
        DirectionBlur(e, 1, 3, 1, c.distance);
        EXPECT_EQ(e.pixels(1), AfterTwoBlurPasses(pass)) << c.what;
    }
}

// Random directions in every channel, so that samples run every way from
// every pixel, across the edges; the direction pass is the definition's.
TEST(DirectionBlur, EqualsItsDefinitionOnRandomDirections)
{
    struct Case { int distance, dataLayer, dataChannel; };
    for (const Case c : {Case{1, 2, 0}, Case{2, 2, 2}, Case{10, 3, 1}, Case{50, 2, 0}, Case{128, 1, 2},
                         Case{255, 2, 2}, Case{10, 0, 1}}) {
        Engine e;
        FillLayer(e, 0, 3);
        for (int layer = 1; layer < kLayerCount; ++layer)
            FillMixed(e, layer, 1000u * std::uint32_t(layer) + std::uint32_t(c.distance));
        Layer pass;
        DirectionPass(e.pixels(0), e.pixels(c.dataLayer), c.dataChannel, c.distance, pass);
        DirectionBlur(e, 0, c.dataLayer, c.dataChannel, c.distance);
        EXPECT_EQ(e.pixels(0), AfterTwoBlurPasses(pass))
            << "distance " << c.distance << ", data layer " << c.dataLayer << ", channel " << c.dataChannel;
    }
}

// A data layer that is the target is read as it was before the operation.
TEST(DirectionBlur, TargetAsItsOwnDataLayer)
{
    Engine self, copy;
    FillLayer(self, 0, 9);
    FillLayer(copy, 0, 9);
    copy.pixels(3) = copy.pixels(0);
    DirectionBlur(self, 0, 0, 0, 12);
    DirectionBlur(copy, 0, 3, 0, 12);
    EXPECT_EQ(self.pixels(0), copy.pixels(0));
}

TEST(DirectionBlur, UniformLayerStaysUniform)
{
    Engine e;
    FillUniform(e, 2, 0x336699);
    FillLayer(e, 1, 17);
    DirectionBlur(e, 2, 1, 1, 7);
    Layer uniform;
    uniform.fill(0x336699);
    EXPECT_EQ(e.pixels(2), uniform);
}

// Only the direction blur's own record is appended, and the recording flag is
// given back as it was, on or off.
TEST(DirectionBlur, RecordsOnlyItselfAndRestoresRecording)
{
    for (bool recording : {true, false}) {
        Engine e;
        FillLayer(e, 1, 2);
        e.RecordingEnabled = recording;
        DirectionBlur(e, 1, 2, 1, 10);
        EXPECT_EQ(e.RecordingEnabled, recording);
        EXPECT_EQ(e.FilterCount, recording ? 1 : 0);
        EXPECT_EQ(e.FilterListLength, recording ? kRecordSize : 0);
        if (recording) {
            EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::DirectionBlur, {1, 2, 1, 10})));
        }
    }
}

// The rows run on worker threads: their pass reaches the gauge as one step
// at its end, never as 256 positions replayed afterwards.
TEST(DirectionBlur, GaugeShowsTheRowPassAsOneStepThenTheBlurPasses)
{
    Engine e;
    RecordingOutlets gauge;
    e.setOutlets(&gauge);
    DirectionBlur(e, 0, 1, 0, 5);
    e.setOutlets(nullptr);
    EXPECT_EQ(gauge.innerRanges, (std::vector<std::pair<int, int>>{{0, 255}, {0, 1}}));
    EXPECT_EQ(gauge.innerPositions, (std::vector<int>{255, 0, 1}));
}

// Distance 0 comes only from a file: nothing to average, nothing divided.
TEST(DirectionBlur, ZeroDistanceLeavesTheLayer)
{
    Engine e;
    FillLayer(e, 3, 6);
    FillLayer(e, 0, 7);
    const Layer before = e.pixels(3);
    DirectionBlur(e, 3, 0, 2, 0);
    EXPECT_EQ(e.pixels(3), before);
    EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::DirectionBlur, {3, 0, 2})));
}

}  // namespace
}  // namespace zirvane
