// Every operation of the dispatch table, at the settings the family tests
// use: the record it appends and when it shows its layer, the pixels a loaded
// copy of its record rebuilds, the layer and channel it may change, and its
// run on the preview buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "colour/colour.h"
#include "distort/distort.h"
#include "engine/core/clear_layer.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/replay/dispatch.h"
#include "generators/generators.h"
#include "layerops/layerops.h"
#include "support/layers.h"
#include "support/outlets.h"
#include "support/records.h"
#include "support/replay_check.h"

namespace zirvane {
namespace {

using testing::RecordAt;
using testing::RecordingOutlets;
using testing::Stripes;

constexpr int kAll = -1;  // every channel of the layer

struct Case {
    const char* what;
    int layer;    // the layer a Do writes
    int channel;  // the one channel it may change there, or kAll
    // Runs the operation with fixed settings on `target`: the layer, or buffer 4.
    std::function<void(Engine&, int target)> run;
    FilterRecord record;  // what it appends when run on `layer`
    // The layers shown and the count box written, in order, when not
    // "show layer" then "count 1".
    std::vector<std::string> events = {};
    bool leavesLayer = false;  // the settings change no pixel
    // The other layer and channel an exchange writes.
    int secondLayer = -1, secondChannel = kAll;
};

std::string Show(int layer) { return "show " + std::to_string(layer); }
// Colorize and mix by map record first and show last.
std::vector<std::string> RecordsFirst(int layer) { return {"count 1", Show(layer)}; }

std::vector<Case> GeneratorCases()
{
    std::vector<Case> cases;
    // In each channel of layer 2.
    for (int c = 0; c < 3; ++c) {
        cases.push_back({"plasma", 2, c, [c](Engine& e, int t) { GeneratePlasma(e, t, c, 3, 4, 10, 20); },
                         MakeRecord(Opcode::Plasma, {2, 3, 4, 10, 20, 0, 0, c})});
        cases.push_back({"subplasma", 2, c, [c](Engine& e, int t) { GenerateSubplasma(e, t, c, 8, 1, 2, 3, 4); },
                         MakeRecord(Opcode::Subplasma, {2, c, 8, 1, 2, 3, 4})});
        cases.push_back({"fractal plasma", 2, c, [c](Engine& e, int t) { GenerateFractalPlasma(e, t, c, 1, 2, 3, 4); },
                         MakeRecord(Opcode::FractalPlasma, {2, c, 0, 1, 2, 3, 4})});
        cases.push_back({"cells", 2, c, [c](Engine& e, int t) { GenerateCells(e, t, c, 9, 60, 1, 2, 3, 4); },
                         MakeRecord(Opcode::Cells, {2, c, 9, 60, 1, 2, 3, 4})});
        cases.push_back({"envmap size", 2, c, [c](Engine& e, int t) { GenerateEnvmap(e, t, 1, c, 40); },
                         MakeRecord(Opcode::Envmap, {2, 1, c, 40})});
    }
    const Case more[] = {
        // Plasma keeps its channel in the last byte.
        {"plasma", 2, 1, [](Engine& e, int t) { GeneratePlasma(e, t, 1, 3, 5, 17, 200); },
         MakeRecord(Opcode::Plasma, {2, 3, 5, 17, 200, 0, 0, 1})},
        {"plasma", 1, 2, [](Engine& e, int t) { GeneratePlasma(e, t, 2, 7, 2, 33, 250); },
         MakeRecord(Opcode::Plasma, {1, 7, 2, 33, 250, 0, 0, 2})},
        {"subplasma", 1, 2, [](Engine& e, int t) { GenerateSubplasma(e, t, 2, 32, 10, 11, 12, 13); },
         MakeRecord(Opcode::Subplasma, {1, 2, 32, 10, 11, 12, 13})},
        {"subplasma, smallest blocks", 2, 0, [](Engine& e, int t) { GenerateSubplasma(e, t, 0, 4, 0xFE, 0x01, 0x80, 0x7F); },
         MakeRecord(Opcode::Subplasma, {2, 0, 4, 0xFE, 0x01, 0x80, 0x7F})},
        {"subplasma, largest blocks", 0, 1, [](Engine& e, int t) { GenerateSubplasma(e, t, 1, 128, 0, 0, 0, 1); },
         MakeRecord(Opcode::Subplasma, {0, 1, 128, 0, 0, 0, 1})},
        // Byte 3 of the fractal plasma stays 0; the seed follows.
        {"fractal plasma", 3, 0, [](Engine& e, int t) { GenerateFractalPlasma(e, t, 0, 10, 11, 12, 13); },
         MakeRecord(Opcode::FractalPlasma, {3, 0, 0, 10, 11, 12, 13})},
        {"fractal plasma", 3, 1, [](Engine& e, int t) { GenerateFractalPlasma(e, t, 1, 0x80, 0, 0xFF, 2); },
         MakeRecord(Opcode::FractalPlasma, {3, 1, 0, 0x80, 0, 0xFF, 2})},
        {"cells", 0, 2, [](Engine& e, int t) { GenerateCells(e, t, 2, 14, 100, 10, 11, 12, 13); },
         MakeRecord(Opcode::Cells, {0, 2, 14, 100, 10, 11, 12, 13})},
        {"cells, most points", 0, 0, [](Engine& e, int t) { GenerateCells(e, t, 0, 100, 255, 9, 8, 7, 6); },
         MakeRecord(Opcode::Cells, {0, 0, 100, 255, 9, 8, 7, 6})},
        // "Normal" writes grey over the whole pixel, whatever its channel byte.
        {"envmap normal", 3, kAll, [](Engine& e, int t) { GenerateEnvmap(e, t, 0, 2, 99); },
         MakeRecord(Opcode::Envmap, {3, 0, 2, 99})},
        {"envmap normal", 2, kAll, [](Engine& e, int t) { GenerateEnvmap(e, t, 0, 0, 0); },
         MakeRecord(Opcode::Envmap, {2, 0, 0, 0})},
        {"envmap size", 1, 2, [](Engine& e, int t) { GenerateEnvmap(e, t, 1, 2, 200); },
         MakeRecord(Opcode::Envmap, {1, 1, 2, 200})},
        {"clear", 3, kAll, [](Engine& e, int t) { ClearLayer(e, t); }, MakeRecord(Opcode::Clear, {3})},
        // The window sets the picture colours before it paints.
        {"picture", 2, kAll,
         [](Engine& e, int t) {
             e.PictureColour0 = 0x123456;
             e.PictureColour1 = 0xABCDEF;
             GeneratePicture(e, t, Stripes().data(), e.PictureColour0, e.PictureColour1);
         },
         MakeRecord(Opcode::Picture, {2, 0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF})},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));
    return cases;
}

// Direction blur runs two blur passes of its own, each showing the layer and
// refreshing the count, before it records itself.
std::vector<std::string> BlurPassesFirst(int layer) { return {Show(layer), "count 0", Show(layer), "count 1"}; }

std::vector<Case> DistortCases()
{
    return {
        {"sine distort", 0, kAll, [](Engine& e, int t) { SineDistort(e, t, 3, 5, 40, 17, 9, 200); },
         MakeRecord(Opcode::SineDistort, {0, 3, 5, 40, 17, 9, 200})},
        {"twirl", 1, kAll, [](Engine& e, int t) { TwirlLayer(e, t, 20); }, MakeRecord(Opcode::Twirl, {1, 20})},
        {"twirl", 3, kAll, [](Engine& e, int t) { TwirlLayer(e, t, 255); }, MakeRecord(Opcode::Twirl, {3, 255})},
        {"offset", 2, kAll, [](Engine& e, int t) { OffsetLayer(e, t, 77, 3); }, MakeRecord(Opcode::Offset, {2, 77, 3})},
        {"map distort", 3, kAll, [](Engine& e, int t) { MapDistort(e, t, 0, 1, 255, 1, 2, 90); },
         MakeRecord(Opcode::MapDistort, {3, 0, 1, 255, 1, 2, 90})},
        {"blur", 0, kAll, [](Engine& e, int t) { BlurLayer(e, t, 12); }, MakeRecord(Opcode::Blur, {0, 12})},
        {"blur, no passes", 1, kAll, [](Engine& e, int t) { BlurLayer(e, t, 0); }, MakeRecord(Opcode::Blur, {1, 0}),
         {}, true},
        {"direction blur", 2, kAll, [](Engine& e, int t) { DirectionBlur(e, t, 3, 0, 50); },
         MakeRecord(Opcode::DirectionBlur, {2, 3, 0, 50}), BlurPassesFirst(2)},
        {"direction blur, distance 0", 3, kAll, [](Engine& e, int t) { DirectionBlur(e, t, 1, 2, 0); },
         MakeRecord(Opcode::DirectionBlur, {3, 1, 2, 0}), {}, true},
        {"difference emboss", 3, kAll, [](Engine& e, int t) { DifferenceEmboss(e, t, 3); },
         MakeRecord(Opcode::DifferenceEmboss, {3, 3})},
    };
}

// Settings whose other layers are the target itself read the layer as it was.
std::vector<Case> LayerCases()
{
    return {
        {"mix", 0, kAll, [](Engine& e, int t) { MixLayers(e, t, 1, 127); }, MakeRecord(Opcode::Mix, {0, 1, 127})},
        {"mix self", 0, kAll, [](Engine& e, int t) { MixLayers(e, t, 0, 200); }, MakeRecord(Opcode::Mix, {0, 0, 200})},
        {"mix", 0, kAll, [](Engine& e, int t) { MixLayers(e, t, 1, 100); }, MakeRecord(Opcode::Mix, {0, 1, 100})},
        {"mix self", 3, kAll, [](Engine& e, int t) { MixLayers(e, t, 3, 37); }, MakeRecord(Opcode::Mix, {3, 3, 37})},
        {"mix by map", 0, kAll, [](Engine& e, int t) { MixLayersByMap(e, t, 2, 1, 0); },
         MakeRecord(Opcode::MixByMap, {0, 2, 1, 0}), RecordsFirst(0)},
        // Mixing a layer with itself keeps it, whatever the map.
        {"mix by map self", 0, kAll, [](Engine& e, int t) { MixLayersByMap(e, t, 0, 0, 2); },
         MakeRecord(Opcode::MixByMap, {0, 0, 0, 2}), RecordsFirst(0), true},
        {"mix by map", 2, kAll, [](Engine& e, int t) { MixLayersByMap(e, t, 0, 1, 1); },
         MakeRecord(Opcode::MixByMap, {2, 0, 1, 1}), RecordsFirst(2)},
        {"mix by map self", 0, kAll, [](Engine& e, int t) { MixLayersByMap(e, t, 0, 0, 0); },
         MakeRecord(Opcode::MixByMap, {0, 0, 0, 0}), RecordsFirst(0), true},
        {"copy", 0, 1, [](Engine& e, int t) { CopyChannel(e, t, 1, 2, 0); }, MakeRecord(Opcode::Copy, {0, 1, 2, 0})},
        {"copy self", 0, 2, [](Engine& e, int t) { CopyChannel(e, t, 2, 0, 1); }, MakeRecord(Opcode::Copy, {0, 2, 0, 1})},
        {"copy", 3, 0, [](Engine& e, int t) { CopyChannel(e, t, 0, 2, 1); }, MakeRecord(Opcode::Copy, {3, 0, 2, 1})},
        {"exchange", 0, 2, [](Engine& e, int t) { ExchangeChannels(e, t, 2, 3, 0); },
         MakeRecord(Opcode::Exchange, {0, 2, 3, 0}), {Show(0), Show(3), "count 1"}, false, 3, 0},
        {"exchange within a layer", 1, 0, [](Engine& e, int t) { ExchangeChannels(e, t, 0, 1, 1); },
         MakeRecord(Opcode::Exchange, {1, 0, 1, 1}), {Show(1), Show(1), "count 1"}, false, 1, 1},
        {"multiply", 0, kAll, [](Engine& e, int t) { MultiplyLayers(e, t, 3); }, MakeRecord(Opcode::Multiply, {0, 3})},
        {"multiply self", 0, kAll, [](Engine& e, int t) { MultiplyLayers(e, t, 0); }, MakeRecord(Opcode::Multiply, {0, 0})},
        {"multiply", 2, kAll, [](Engine& e, int t) { MultiplyLayers(e, t, 3); }, MakeRecord(Opcode::Multiply, {2, 3})},
        {"add", 0, kAll, [](Engine& e, int t) { AddLayers(e, t, 1); }, MakeRecord(Opcode::Add, {0, 1})},
        {"add", 1, kAll, [](Engine& e, int t) { AddLayers(e, t, 0); }, MakeRecord(Opcode::Add, {1, 0})},
        {"max", 0, kAll, [](Engine& e, int t) { MaxLayers(e, t, 2); }, MakeRecord(Opcode::Max, {0, 2})},
        {"max", 3, kAll, [](Engine& e, int t) { MaxLayers(e, t, 1); }, MakeRecord(Opcode::Max, {3, 1})},
        {"shade", 0, kAll, [](Engine& e, int t) { ShadeLayer(e, t, 3, 1); }, MakeRecord(Opcode::Shade, {0, 3, 1})},
        {"shade self", 0, kAll, [](Engine& e, int t) { ShadeLayer(e, t, 0, 0); }, MakeRecord(Opcode::Shade, {0, 0, 0})},
        {"shade", 1, kAll, [](Engine& e, int t) { ShadeLayer(e, t, 0, 2); }, MakeRecord(Opcode::Shade, {1, 0, 2})},
        {"shade self", 2, kAll, [](Engine& e, int t) { ShadeLayer(e, t, 2, 1); }, MakeRecord(Opcode::Shade, {2, 2, 1})},
        {"channel to grey", 1, kAll, [](Engine& e, int t) { ChannelToGrey(e, t, 2); },
         MakeRecord(Opcode::ChannelToGrey, {1, 2})},
    };
}

std::vector<Case> ColourCases()
{
    return {
        {"invert", 2, kAll, [](Engine& e, int t) { InvertLayer(e, t); }, MakeRecord(Opcode::Invert, {2})},
        {"contrast", 1, kAll, [](Engine& e, int t) { ContrastLayer(e, t, 200); }, MakeRecord(Opcode::Contrast, {1, 200})},
        {"brightness", 3, kAll, [](Engine& e, int t) { BrightnessLayer(e, t, 17); }, MakeRecord(Opcode::Brightness, {3, 17})},
        {"brightness", 0, kAll, [](Engine& e, int t) { BrightnessLayer(e, t, 200); }, MakeRecord(Opcode::Brightness, {0, 200})},
        {"sine colour", 0, 2, [](Engine& e, int t) { SineColour(e, t, 2, 100); }, MakeRecord(Opcode::SineColour, {0, 2, 100})},
        {"sine colour", 2, 0, [](Engine& e, int t) { SineColour(e, t, 0, 3); }, MakeRecord(Opcode::SineColour, {2, 0, 3})},
        {"scale", 1, 1, [](Engine& e, int t) { ScaleChannel(e, t, 1, 250, 3); }, MakeRecord(Opcode::Scale, {1, 1, 250, 3})},
        {"hsv", 2, kAll, [](Engine& e, int t) { HsvAdjust(e, t, 64, 128); }, MakeRecord(Opcode::Hsv, {2, 64, 128})},
        {"hsv", 0, kAll, [](Engine& e, int t) { HsvAdjust(e, t, 200, 30); }, MakeRecord(Opcode::Hsv, {0, 200, 30})},
        {"colorize", 3, kAll, [](Engine& e, int t) { ColorizeLayer(e, t, 1, 1, 2, 3, 4, 5, 6); },
         MakeRecord(Opcode::Colorize, {3, 1, 1, 2, 3, 4, 5, 6}), RecordsFirst(3)},
        {"colorize", 1, kAll, [](Engine& e, int t) { ColorizeLayer(e, t, 0, 255, 0, 30, 220, 128, 128); },
         MakeRecord(Opcode::Colorize, {1, 0, 255, 0, 30, 220, 128, 128}), RecordsFirst(1)},
        {"emboss", 0, kAll, [](Engine& e, int t) { EmbossLayer(e, t); }, MakeRecord(Opcode::Emboss, {0})},
        {"emboss", 1, kAll, [](Engine& e, int t) { EmbossLayer(e, t); }, MakeRecord(Opcode::Emboss, {1})},
        {"emboss", 2, kAll, [](Engine& e, int t) { EmbossLayer(e, t); }, MakeRecord(Opcode::Emboss, {2})},
        {"emboss", 3, kAll, [](Engine& e, int t) { EmbossLayer(e, t); }, MakeRecord(Opcode::Emboss, {3})},
    };
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = [] {
        std::vector<Case> all;
        for (auto family : {GeneratorCases, DistortCases, LayerCases, ColourCases}) {
            const std::vector<Case> some = family();
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }();
    return cases;
}

std::string Trace(const Case& c)
{
    std::ostringstream text;
    text << c.what << " on layer " << c.layer << ", record";
    for (const std::uint8_t byte : c.record)
        text << ' ' << int(byte);
    return text.str();
}

// The bits of each layer the case may change.
std::array<std::uint32_t, kLayerCount> Writes(const Case& c)
{
    auto bits = [](int channel) { return channel == kAll ? 0xFFFFFFu : 0xFFFFFFu & ~ChannelMask(channel); };
    std::array<std::uint32_t, kLayerCount> writes{};
    writes[c.layer] |= bits(c.channel);
    if (c.secondLayer >= 0)
        writes[c.secondLayer] |= bits(c.secondChannel);
    return writes;
}

// Pixels that differ in every channel, in every layer.
void FillLayers(Engine& e)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        testing::FillLayer(e, layer, 100 + 77 * std::uint32_t(layer));
}

// Four recorded pictures, each with its own pattern and colours, so that the
// operations have something to work on that a loaded file rebuilds.
void PaintPictures(Engine& e)
{
    for (int layer = 0; layer < kLayerCount; ++layer) {
        std::vector<std::uint8_t> picture(kPictureBytes);
        for (int i = 0; i < kPictureBytes; ++i)
            picture[i] = std::uint8_t((i * (37 + 14 * layer)) ^ (i >> (5 + layer)));
        e.PictureColour0 = 0x102030u * std::uint32_t(layer + 1);
        e.PictureColour1 = 0xF0C080u - 0x101010u * std::uint32_t(layer);
        GeneratePicture(e, layer, picture.data(), e.PictureColour0, e.PictureColour1);
    }
}

TEST(EveryOperation, EachDispatchRowHasCases)
{
    for (const OperationRow& row : Operations())
        EXPECT_TRUE(std::any_of(Cases().begin(), Cases().end(),
                                [&](const Case& c) { return c.record[0] == OpcodeByte(row.opcode); }))
            << row.name;
    for (const Case& c : Cases())
        EXPECT_NE(FindOperation(c.record[0]), nullptr) << Trace(c);
}

TEST(EveryOperation, RecordsItsBytesAndShowsInItsOrder)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(Trace(c));
        Engine e;
        RecordingOutlets log;
        e.setOutlets(&log);
        c.run(e, c.layer);
        const bool picture = IsPicture(c.record[0]);
        EXPECT_EQ(e.FilterCount, 1);
        EXPECT_EQ(e.FilterListLength, kRecordSize + (picture ? kPictureBytes : 0));
        EXPECT_EQ(RecordAt(e, 0), c.record);
        if (picture) {
            const auto picture = Stripes();
            EXPECT_TRUE(std::equal(picture.begin(), picture.end(), e.FilterList.begin() + kRecordSize));
        }
        const std::vector<std::string> showThenRecord{Show(c.layer), "count 1"};
        EXPECT_EQ(log.events, c.events.empty() ? showThenRecord : c.events);
    }
}

// Every other layer, and every other channel of the layer, keeps its pixels;
// the written channels change unless the settings change nothing.
TEST(EveryOperation, ChangesOnlyItsLayerAndChannel)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(Trace(c));
        Engine e;
        FillLayers(e);
        std::array<Layer, kLayerCount> before;
        for (int layer = 0; layer < kLayerCount; ++layer)
            before[layer] = e.pixels(layer);
        c.run(e, c.layer);
        const auto writes = Writes(c);
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const std::uint32_t kept = 0xFFFFFFu & ~writes[layer];
            std::uint32_t changed = 0;
            for (int i = 0; i < kPixels; ++i) {
                ASSERT_EQ(e.pixels(layer)[i] & kept, before[layer][i] & kept) << "layer " << layer << " pixel " << i;
                changed |= e.pixels(layer)[i] ^ before[layer][i];
            }
            if (writes[layer] == 0 || c.leavesLayer) {
                EXPECT_EQ(e.pixels(layer), before[layer]) << "layer " << layer;
            } else {
                EXPECT_NE(changed & writes[layer], 0u) << "layer " << layer << " did not change";
            }
        }
    }
}

// What a replay on several threads relies on (engine/replay/replay_schedule.h):
// run from its record, an operation writes only the layers its row says it
// writes, reads no layer its record does not name, reads no seed or colours
// it did not install first, and installs only what its record carries.
TEST(EveryOperation, ReplayedTouchesOnlyTheLayersAndStateItsRowNames)
{
    const auto picture = Stripes();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(Trace(c));
        const OperationRow* row = RunnableRow(c.record);
        ASSERT_NE(row, nullptr);
        const LayersUsed used = LayersOf(*row, c.record);
        EXPECT_NE(used.writes & (1u << c.layer), 0u);
        EXPECT_TRUE(c.secondLayer < 0 || (used.writes & (1u << c.secondLayer)));
        EXPECT_EQ(used.writes & ~used.reads, 0);

        Engine plain, other;
        FillLayers(plain);
        FillLayers(other);
        for (int layer = 0; layer < kLayerCount; ++layer)
            if (!(used.reads & (1u << layer)))
                testing::FillMixed(other, layer, 4242 + std::uint32_t(layer));
        other.GlobalSeed = 0x9E3779B9;
        other.PictureColour0 = 0x0A0B0C;
        other.PictureColour1 = 0x332211;
        std::array<Layer, kLayerCount> before;
        for (int layer = 0; layer < kLayerCount; ++layer)
            before[layer] = other.pixels(layer);
        const std::uint8_t* bytes = IsPicture(c.record[0]) ? picture.data() : nullptr;
        row->run(plain, c.record, bytes);
        row->run(other, c.record, bytes);
        for (int layer = 0; layer < kLayerCount; ++layer) {
            if (used.writes & (1u << layer))
                EXPECT_EQ(other.pixels(layer), plain.pixels(layer)) << "layer " << layer << " read something else";
            else
                EXPECT_EQ(other.pixels(layer), before[layer]) << "layer " << layer << " was written";
        }
        // Either both kept what they had or both hold what the record carries.
        EXPECT_TRUE(other.GlobalSeed == 0x9E3779B9 || other.GlobalSeed == SeedOf(*row, c.record));
        EXPECT_EQ(other.GlobalSeed == plain.GlobalSeed, other.GlobalSeed != 0x9E3779B9);
        EXPECT_EQ(other.PictureColour0 == plain.PictureColour0, other.PictureColour0 != 0x0A0B0C);
        EXPECT_EQ(other.PictureColour1 == plain.PictureColour1, other.PictureColour1 != 0x332211);
    }
}

// The operation on painted layers, then the saved list loaded into a fresh
// engine: the record alone must rebuild what the live call drew.
// What a run of records band by band relies on (OnlyRows): an operation whose
// row says its rows stand alone gives the same layers run a band of rows at a
// time, bands of one row and of odd lengths among them, as run whole.
TEST(EveryOperation, RowsAloneComeOutTheSameBandByBand)
{
    const auto picture = Stripes();
    for (const Case& c : Cases()) {
        const OperationRow* row = RunnableRow(c.record);
        ASSERT_NE(row, nullptr);
        if (!row->rowsAlone)
            continue;
        SCOPED_TRACE(Trace(c));
        Engine whole, banded;
        FillLayers(whole);
        FillLayers(banded);
        const std::uint8_t* bytes = IsPicture(c.record[0]) ? picture.data() : nullptr;
        row->run(whole, c.record, bytes);
        for (const auto [first, end] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 77}, std::pair{77, 256}}) {
            const OnlyRows only(first, end);
            row->run(banded, c.record, bytes);
        }
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_EQ(banded.pixels(layer), whole.pixels(layer)) << "layer " << layer;
    }
}

TEST(EveryOperation, LoadedRecordRebuildsTheLiveResult)
{
    for (const Case& c : Cases()) {
        Engine live;
        PaintPictures(live);
        c.run(live, c.layer);
        ExpectReplayEqualsLive(live, Trace(c));
    }
}

// Every case one after another in one session, so that each replayed record
// meets the layers the ones before it left.
TEST(EveryOperation, OneSessionOfEveryCaseReplays)
{
    Engine live;
    PaintPictures(live);
    for (const Case& c : Cases())
        c.run(live, c.layer);
    ASSERT_EQ(live.FilterCount, kLayerCount + int(Cases().size()));
    ExpectReplayEqualsLive(live);
}

// A preview runs on a copy of the layer in buffer 4 while the other layers are
// read as they stand: it gives the pixels a Do gives, changes no layer,
// records nothing, and only rewrites the count box with the same count.
// Exchange writes a second layer, so its page has no preview.
TEST(EveryOperation, PreviewOnBufferFourEqualsDoAndLeavesTheLayers)
{
    for (const Case& c : Cases()) {
        if (c.record[0] == OpcodeByte(Opcode::Exchange))
            continue;
        SCOPED_TRACE(Trace(c));
        Engine done, previewed, untouched;
        FillLayers(done);
        FillLayers(previewed);
        FillLayers(untouched);
        RecordingOutlets doneLog, previewLog;
        done.setOutlets(&doneLog);
        c.run(done, c.layer);

        CopyToPreview(previewed, c.layer);
        previewed.RecordingEnabled = false;
        previewed.setOutlets(&previewLog);
        c.run(previewed, kPreviewBuffer);
        EXPECT_EQ(previewed.pixels(kPreviewBuffer), done.pixels(c.layer));
        EXPECT_EQ(previewed.FilterCount, 0);
        EXPECT_EQ(previewed.FilterListLength, 0);
        EXPECT_EQ(previewed.PictureCount, 0);
        std::vector<std::string> counts;
        for (const std::string& event : doneLog.events)
            if (event.starts_with("count"))
                counts.push_back("count 0");
        EXPECT_EQ(previewLog.events, counts);
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_EQ(previewed.pixels(layer), untouched.pixels(layer)) << "layer " << layer;
    }
}

}  // namespace
}  // namespace zirvane
