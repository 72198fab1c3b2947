// The layer operations: reference bytes, whole layers against their tables
// and formulas, and layers read in place. What each records, changes, replays
// and previews is held by the table of every dispatch row
// (tests/engine/operations_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "colour/colour.h"
#include "definitions/definitions.h"
#include "engine/core/records.h"
#include "layerops/layerops.h"
#include "support/layers.h"
#include "support/outlets.h"
#include "support/records.h"

namespace zirvane {
namespace {

using testing::ChannelByte;
using testing::FillAll;
using testing::LastRecord;
using testing::RecordingOutlets;
using testing::Rgb;

// Each row puts one (layer 1, layer 2) byte pair through a mix at amount A;
// the three channels of a pixel carry the same pair.
TEST(MixLayers, MultiplyRowsAtTheEndsAndTheDefault)
{
    struct Row { int amount, p, q, expected; };
    const Row rows[] = {
        // A = 255 / 254 (slider 0 / 1): row 127 keeps layer 1 one level low, layer 2 adds nothing.
        {255, 200, 50, 199}, {255, 1, 255, 0}, {255, 0, 255, 0}, {255, 255, 255, 254}, {254, 128, 77, 127},
        // A = 0 / 1 (slider 255 / 254): layer 2 one level low.
        {0, 200, 50, 49}, {0, 255, 1, 0}, {1, 77, 128, 127}, {1, 99, 0, 0},
        // A = 127, the slider's default 128: rows 63 and 64; 63 * 127 and 64 * 127 each land one low.
        {127, 255, 255, 254}, {127, 100, 0, 49}, {127, 0, 100, 50}, {127, 127, 127, 125},
        // A = 128 (slider 127): rows 64 and 63.
        {128, 255, 0, 128}, {128, 0, 255, 126},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "A " << row.amount << " p " << row.p << " q " << row.q);
        Engine e;
        e.pixels(2).fill(Rgb(row.p, row.p, row.p));
        e.pixels(3).fill(Rgb(row.q, row.q, row.q));
        MixLayers(e, 2, 3, row.amount);
        EXPECT_EQ(e.pixels(2)[12345], Rgb(row.expected, row.expected, row.expected));
        EXPECT_EQ(e.pixels(3)[12345], Rgb(row.q, row.q, row.q));
    }
}

// Every amount over whole layers against the multiply table itself, with
// top bytes set in both layers: layer 1 keeps its own.
TEST(MixLayers, EveryAmountMatchesTheTable)
{
    Engine e;
    for (int amount = 0; amount < 256; ++amount) {
        FillAll(e);
        for (int i = 0; i < kPixels; i += 3)
            e.pixels(1)[i] |= std::uint32_t(i & 255) << 24;
        e.pixels(2)[7] |= 0xAB000000u;
        const Layer a = e.pixels(1), b = e.pixels(2);
        const int r = amount >> 1;
        MixLayers(e, 1, 2, amount);
        for (int i = 0; i < kPixels; ++i) {
            std::uint32_t expected = a[i] & 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                expected |= std::uint32_t(BlendTables()[r * 256 + ChannelByte(a[i], c)] +
                                          BlendTables()[(127 - r) * 256 + ChannelByte(b[i], c)])
                            << ChannelShift(c);
            ASSERT_EQ(e.pixels(1)[i], expected) << "amount " << amount << " pixel " << i;
        }
    }
}

TEST(MixLayers, SliderPositionsTwoKAndTwoKPlusOneAgree)
{
    Engine even, odd;
    FillAll(even);
    FillAll(odd);
    MixLayers(even, 1, 3, 255 - 90);
    MixLayers(odd, 1, 3, 255 - 91);
    EXPECT_EQ(even.pixels(1), odd.pixels(1));
}

TEST(MixLayersByMap, MapEndsAndMiddle)
{
    struct Row { int map, a, b, expected; };
    const Row rows[] = {
        {255, 10, 200, 10}, {255, 255, 0, 255},                      // layer 1 unchanged
        {0, 10, 200, 199},  {0, 0, 255, 254}, {0, 255, 255, 255},    // (a + 255 b) / 256
        {0, 200, 10, 10},   {128, 0, 255, 126}, {128, 255, 0, 128},  // m = 127
        {1, 100, 0, 0},                                              // m = 254: (2 * 100) / 256
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "map " << row.map << " a " << row.a << " b " << row.b);
        Engine e;
        e.pixels(0).fill(Rgb(row.a, row.a, row.a));
        e.pixels(2).fill(Rgb(row.b, row.b, row.b));
        e.pixels(1).fill(Rgb(row.map, 0, 0));
        MixLayersByMap(e, 0, 2, 1, 0);
        EXPECT_EQ(e.pixels(0)[777], Rgb(row.expected, row.expected, row.expected));
    }
}

TEST(MixLayersByMap, EveryByteOfWholeLayers)
{
    Engine e;
    FillAll(e);
    const Layer a = e.pixels(1), b = e.pixels(3), map = e.pixels(2);
    MixLayersByMap(e, 1, 3, 2, 1);
    for (int i = 0; i < kPixels; ++i) {
        const std::uint32_t m = 255 - ChannelByte(map[i], 1);
        std::uint32_t expected = 0;
        for (int c = 0; c < 3; ++c)
            expected |= ((256 - m) * ChannelByte(a[i], c) + m * ChannelByte(b[i], c)) / 256 << ChannelShift(c);
        ASSERT_EQ(e.pixels(1)[i], expected) << "pixel " << i;
    }
}

TEST(MixLayersByMap, MapOrSecondLayerBeingLayerOneReadsTheOldPixel)
{
    for (const auto& [second, map] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{0, 1}, std::pair{2, 0}}) {
        SCOPED_TRACE(::testing::Message() << "second " << second << " map " << map);
        Engine inPlace, copied;
        FillAll(inPlace);
        FillAll(copied);
        MixLayersByMap(inPlace, 0, second, map, 1);
        copied.pixels(3) = copied.pixels(0);
        MixLayersByMap(copied, 0, second == 0 ? 3 : second, map == 0 ? 3 : map, 1);
        EXPECT_EQ(inPlace.pixels(0), copied.pixels(0));
    }
}

TEST(CopyChannel, WithinOneLayerAndOntoItself)
{
    Engine e;
    e.pixels(0).fill(Rgb(0x11, 0x22, 0x33) | 0xAB000000u);
    CopyChannel(e, 0, 1, 0, 0);  // R into G
    EXPECT_EQ(e.pixels(0)[0], Rgb(0x11, 0x11, 0x33));  // the mask also clears the top byte
    CopyChannel(e, 0, 0, 0, 2);  // B into R
    EXPECT_EQ(e.pixels(0)[65535], Rgb(0x33, 0x11, 0x33));

    FillAll(e);
    const Layer before = e.pixels(2);
    CopyChannel(e, 2, 1, 2, 1);
    EXPECT_EQ(e.pixels(2), before);
}

TEST(CopyChannel, KeepsTheOtherChannelsAndTheSource)
{
    Engine e;
    FillAll(e);
    const Layer target = e.pixels(1);
    const Layer source = e.pixels(3);
    CopyChannel(e, 1, 2, 3, 0);
    for (int i = 0; i < kPixels; i += 97) {
        EXPECT_EQ(ChannelByte(e.pixels(1)[i], 2), ChannelByte(source[i], 0));
        EXPECT_EQ(e.pixels(1)[i] & 0xFFFF00u, target[i] & 0xFFFF00u);
    }
    EXPECT_EQ(e.pixels(3), source);
}

TEST(ExchangeChannels, SwapsWithinOneLayer)
{
    Engine e;
    e.pixels(0).fill(Rgb(0x11, 0x22, 0x33));
    ExchangeChannels(e, 0, 0, 0, 2);
    EXPECT_EQ(e.pixels(0)[100], Rgb(0x33, 0x22, 0x11));
    ExchangeChannels(e, 0, 1, 0, 1);
    EXPECT_EQ(e.pixels(0)[100], Rgb(0x33, 0x22, 0x11));
    ExchangeChannels(e, 0, 1, 0, 0);
    EXPECT_EQ(e.pixels(0)[100], Rgb(0x22, 0x33, 0x11));
}

TEST(ExchangeChannels, AcrossLayersTouchesOnlyTheTwoChannelsAndShowsBoth)
{
    Engine e;
    FillAll(e);
    const Layer first = e.pixels(0);
    const Layer second = e.pixels(2);
    RecordingOutlets log;
    e.setOutlets(&log);
    ExchangeChannels(e, 0, 0, 2, 2);
    for (int i = 0; i < kPixels; i += 89) {
        EXPECT_EQ(e.pixels(0)[i], Rgb(ChannelByte(second[i], 2), ChannelByte(first[i], 1), ChannelByte(first[i], 2)));
        EXPECT_EQ(e.pixels(2)[i], Rgb(ChannelByte(second[i], 0), ChannelByte(second[i], 1), ChannelByte(first[i], 0)));
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"show 0", "show 2", "count 1"}));
    EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::Exchange, {0, 0, 2, 2})));
}

TEST(MultiplyAddMax, ByteTables)
{
    enum Op { Mul, Add, Max };
    struct Row { Op op; int a, b, expected; };
    const Row rows[] = {
        {Mul, 200, 255, 199}, {Mul, 1, 255, 0},   {Mul, 255, 255, 254}, {Mul, 0, 255, 0},  // white: v - 1
        {Mul, 200, 0, 0},     {Mul, 128, 128, 64}, {Mul, 16, 16, 1},    {Mul, 15, 15, 0},
        {Add, 100, 155, 255}, {Add, 100, 156, 255}, {Add, 255, 255, 255}, {Add, 100, 154, 254}, {Add, 0, 7, 7},
        {Max, 3, 200, 200},   {Max, 200, 3, 200},   {Max, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "op " << row.op << " a " << row.a << " b " << row.b);
        Engine e;
        e.pixels(3).fill(Rgb(row.a, row.a, row.a) | 0x5A000000u);
        e.pixels(1).fill(Rgb(row.b, row.b, row.b) | 0x5A000000u);
        const auto run = row.op == Mul ? MultiplyLayers : row.op == Add ? AddLayers : MaxLayers;
        run(e, 3, 1);
        EXPECT_EQ(e.pixels(3)[4242], Rgb(row.expected, row.expected, row.expected));
    }
}

// Whole layers whose three channels differ, with another data layer and with
// the layer itself: every byte against its own formula.
TEST(MultiplyAddMax, EveryByteOfWholeLayers)
{
    using Formula = std::uint32_t (*)(std::uint32_t, std::uint32_t);
    struct Row { const char* name; void (*run)(Engine&, int, int); Formula formula; int layer, data; };
    const Formula product = [](std::uint32_t a, std::uint32_t b) { return a * b / 256; };
    const Formula sum = [](std::uint32_t a, std::uint32_t b) { return std::min(a + b, 255u); };
    const Formula larger = [](std::uint32_t a, std::uint32_t b) { return std::max(a, b); };
    const Row rows[] = {
        {"multiply", MultiplyLayers, product, 0, 3}, {"multiply self", MultiplyLayers, product, 0, 0},
        {"add", AddLayers, sum, 2, 1},               {"add self", AddLayers, sum, 1, 1},
        {"max", MaxLayers, larger, 3, 2},            {"max self", MaxLayers, larger, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine e;
        FillAll(e);
        const Layer a = e.pixels(row.layer);
        const Layer b = e.pixels(row.data);
        row.run(e, row.layer, row.data);
        for (int i = 0; i < kPixels; ++i) {
            const std::uint32_t expected = Rgb(row.formula(ChannelByte(a[i], 0), ChannelByte(b[i], 0)),
                                               row.formula(ChannelByte(a[i], 1), ChannelByte(b[i], 1)),
                                               row.formula(ChannelByte(a[i], 2), ChannelByte(b[i], 2)));
            ASSERT_EQ(e.pixels(row.layer)[i], expected) << "pixel " << i;
        }
        EXPECT_EQ(e.FilterCount, 1);
    }
}

// The blend table entry at row s, column v from its closed forms.
std::uint32_t BlendEntry(int s, int v)
{
    if (s < 128)
        return s * v == 0 ? 0 : (s * v - 1) / 127;
    const int r = s - 128;
    const int n = 255 * 127 - (255 - v) * (127 - r);
    return (255 - v) * r > 0 ? (n - 1) / 127 : n / 127;
}

// Shading by a constant s is brightness with amount s: every (s, v) pair,
// against the blend rows' closed forms and against the brightness operation.
TEST(ShadeLayer, ConstantShadeIsBrightnessForEveryByte)
{
    Engine e;
    for (int s = 0; s < 256; ++s) {
        for (int i = 0; i < kPixels; ++i)
            e.pixels(1)[i] = Rgb(i & 255, 255 - (i & 255), (i * 3) & 255);
        e.pixels(3) = e.pixels(1);
        e.pixels(2).fill(Rgb(0, 0, s));
        ShadeLayer(e, 1, 2, 2);
        BrightnessLayer(e, 3, s);
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(e.pixels(1)[v], Rgb(BlendEntry(s, v), BlendEntry(s, 255 - v), BlendEntry(s, (v * 3) & 255)))
                << "s " << s << " v " << v;
        ASSERT_EQ(e.pixels(1), e.pixels(3)) << "s " << s;
    }
}

// A shade byte that changes from pixel to pixel, from another layer and from
// the layer itself, against the table.
TEST(ShadeLayer, EveryPixelMatchesTheTable)
{
    for (const int shadeLayer : {0, 2}) {
        for (int channel = 0; channel < 3; ++channel) {
            Engine e;
            FillAll(e);
            e.pixels(0)[5] |= 0x5A000000u;
            const Layer before = e.pixels(0), shade = e.pixels(shadeLayer);
            ShadeLayer(e, 0, shadeLayer, channel);
            for (int i = 0; i < kPixels; ++i) {
                const std::uint8_t* row = &BlendTables()[ChannelByte(shade[i], channel) * 256];
                const std::uint32_t expected = Rgb(row[ChannelByte(before[i], 0)], row[ChannelByte(before[i], 1)], row[ChannelByte(before[i], 2)]);
                ASSERT_EQ(e.pixels(0)[i], expected) << "shade layer " << shadeLayer << " channel " << channel << " pixel " << i;
            }
        }
    }
}

TEST(ShadeLayer, NamedRows)
{
    struct Row { int s, v, expected; };
    const Row rows[] = {
        {0, 200, 0},     {0, 255, 0},                     // black
        {127, 200, 199}, {127, 1, 0},   {127, 0, 0},       // one level down
        {128, 200, 200}, {128, 0, 0},   {128, 255, 255},   // unchanged
        {255, 0, 254},   {255, 254, 254}, {255, 255, 255}, // almost white
        {129, 0, 2},     {129, 3, 4},   {64, 255, 128},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "s " << row.s << " v " << row.v);
        Engine e;
        e.pixels(0).fill(Rgb(row.v, row.v, row.v) | 0x77000000u);
        e.pixels(3).fill(Rgb(row.s, 0, 0));
        ShadeLayer(e, 0, 3, 0);
        EXPECT_EQ(e.pixels(0)[999], Rgb(row.expected, row.expected, row.expected));
    }
}

// The page's defaults: layer 0 by its own R, read before the pixel is rewritten.
TEST(ShadeLayer, OwnRedChannelPicksTheRowForAllThreeBytes)
{
    Engine e;
    e.pixels(0)[0] = Rgb(0, 90, 200);     // row 0: black
    e.pixels(0)[1] = Rgb(128, 90, 200);   // row 128: unchanged
    e.pixels(0)[2] = Rgb(127, 90, 200);   // row 127: one down
    e.pixels(0)[3] = Rgb(255, 90, 200);   // row 255: 254
    ShadeLayer(e, 0, 0, 0);
    EXPECT_EQ(e.pixels(0)[0], Rgb(0, 0, 0));
    EXPECT_EQ(e.pixels(0)[1], Rgb(128, 90, 200));
    EXPECT_EQ(e.pixels(0)[2], Rgb(126, 89, 199));
    EXPECT_EQ(e.pixels(0)[3], Rgb(255, 254, 254));
}

}  // namespace
}  // namespace zirvane
