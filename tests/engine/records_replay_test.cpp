// The recorder, replay and undo over lists mixing plain and picture records.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/clear_layer.h"
#include "engine/core/record_walk.h"
#include "engine/core/records.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"
#include "engine/replay/replay.h"
#include "engine/undo/reset_and_undo.h"
#include "generators/generators.h"
#include "layerops/layerops.h"
#include "support/layers.h"
#include "support/outlets.h"
#include "support/records.h"

namespace zirvane {
namespace {

using testing::FileRecord;
using testing::PictureRecord;
using testing::Pxw;
using testing::RecordAt;
using testing::RecordingOutlets;
using testing::Stripes;
using testing::UnknownRecord;

TEST(Recorder, CountsAndOffsetsWithPictureRecords)
{
    Engine e;
    ClearLayer(e, 2);
    ClearLayer(e, 0);
    ChannelToGrey(e, 1, 2);
    EXPECT_EQ(e.FilterCount, 3);
    EXPECT_EQ(e.FilterListLength, 27);
    EXPECT_EQ(RecordAt(e, 0), MakeRecord(Opcode::Clear, {2}));

    const auto picture = Stripes();
    e.PictureColour0 = 0x102030;
    e.PictureColour1 = 0xA0B0C7;
    GeneratePicture(e, 3, picture.data(), e.PictureColour0, e.PictureColour1);
    EXPECT_EQ(e.FilterCount, 4);
    EXPECT_EQ(e.FilterListLength, 8228);
    EXPECT_EQ(e.PictureCount, 1);
    EXPECT_EQ(RecordAt(e, 27), MakeRecord(Opcode::Picture, {3, 0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC7}));
    EXPECT_EQ(std::memcmp(e.FilterList.data() + 36, picture.data(), kPictureBytes), 0);

    ClearLayer(e, 1);  // the next record starts 8201 bytes after the picture record
    EXPECT_EQ(RecordAt(e, 27 + 8201), MakeRecord(Opcode::Clear, {1}));
    EXPECT_EQ(e.FilterListLength, 8237);
}

TEST(Recorder, RecordingOffAppendsNothingButRefreshesTheCount)
{
    Engine e;
    RecordingOutlets outlets;
    e.setOutlets(&outlets);
    ClearLayer(e, 0);
    e.RecordingEnabled = false;
    const auto picture = Stripes();
    ClearLayer(e, 1);
    GeneratePicture(e, kPreviewBuffer, picture.data(), 0, 0xFFFFFF);
    EXPECT_EQ(e.FilterCount, 1);
    EXPECT_EQ(e.FilterListLength, 9);
    EXPECT_EQ(e.PictureCount, 0);
    EXPECT_EQ(outlets.counts, (std::vector<int>{1, 1, 1}));
    // The preview buffer is never shown.
    EXPECT_EQ(outlets.shown, (std::vector<int>{0, 1}));
}

TEST(Recorder, RefusesPastTheRecordAndByteLimits)
{
    Engine e;
    for (int i = 0; i < kMaxRecords; ++i) {
        ASSERT_FALSE(RefusalFor(e, Opcode::Clear));
        ClearLayer(e, 0);
    }
    EXPECT_TRUE(RefusalFor(e, Opcode::Clear));
    ClearLayer(e, 0);  // an operation run anyway is not recorded past the limit
    EXPECT_EQ(e.FilterCount, kMaxRecords);

    ResetTexture(e);
    const auto picture = Stripes();
    for (int i = 0; i < 7; ++i) {
        ASSERT_FALSE(RefusalFor(e, Opcode::Picture));
        GeneratePicture(e, 0, picture.data(), 0, 0xFFFFFF);
    }
    EXPECT_EQ(e.FilterListLength, 7 * 8201);
    EXPECT_TRUE(RefusalFor(e, Opcode::Picture));  // 8 pictures pass 65,536 bytes
    EXPECT_FALSE(RefusalFor(e, Opcode::Clear));
    GeneratePicture(e, 0, picture.data(), 0, 0xFFFFFF);
    EXPECT_EQ(e.FilterCount, 7);
    EXPECT_EQ(e.PictureCount, 7);
    e.RecordingEnabled = false;  // previews are never refused
    EXPECT_FALSE(RefusalFor(e, Opcode::Picture));
}

TEST(Dispatch, SkipsRecordsWithBytesOutOfRange)
{
    struct Case { FilterRecord record; bool runs; };
    const Case cases[] = {
        {MakeRecord(Opcode::Clear, {3}), true},
        {MakeRecord(Opcode::Clear, {4}), false},
        {MakeRecord(Opcode::ChannelToGrey, {0, 2}), true},
        {MakeRecord(Opcode::ChannelToGrey, {0, 3}), false},
        {MakeRecord(Opcode::Mix, {1, 4, 9}), false},
        {MakeRecord(Opcode::MapDistort, {0, 0, 3}), false},
        {UnknownRecord(7, {0}), false},
        {UnknownRecord(13), false},
        {MakeRecord(Opcode::Picture, {3, 255}), true},
        {MakeRecord(Opcode::Picture, {9}), false},
        {MakeRecord(Opcode::Subplasma, {0, 0, 32}), true},
        {MakeRecord(Opcode::Subplasma, {0, 0, 33}), false},
        {MakeRecord(Opcode::Subplasma, {0, 0, 0}), true},
        {MakeRecord(Opcode::Plasma, {0, 1, 1, 0, 0, 0, 0, 2}), true},
        {MakeRecord(Opcode::Plasma, {0, 1, 1, 0, 0, 0, 0, 3}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunnableRow(c.record) != nullptr, c.runs) << "opcode " << int(c.record[0]);
}

TEST(Dispatch, EveryRowIsFoundByItsOpcodeAndNoOpcodeTwice)
{
    for (const OperationRow& row : Operations())
        EXPECT_EQ(FindOperation(OpcodeByte(row.opcode)), &row) << row.name;
    EXPECT_EQ(Operations().size(), 31u);
}

TEST(RecordWalk, FindsEveryRecordAndTellsACutShortOneFromTheEnd)
{
    const auto clear = FileRecord(Opcode::Clear, {1});
    const auto picture = PictureRecord(2, 0, 0xFFFFFF, 0x3C);
    const auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> bytes;
        for (const auto& part : parts)
            bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;  // exactly the bytes walked, so a read past them is caught
        std::size_t offset;
        std::vector<std::size_t> starts;  // of the records found
        bool cutShort;
    };
    const Case cases[] = {
        {"nothing", {}, 0, {}, false},
        {"one record", clear, 0, {0}, false},
        {"eight bytes", std::vector<std::uint8_t>(clear.begin(), clear.end() - 1), 0, {}, true},
        {"a picture takes 8201 bytes", join({clear, picture, clear}), 0, {0, 9, 8210}, false},
        {"a picture one byte short", std::vector<std::uint8_t>(picture.begin(), picture.end() - 1), 0, {}, true},
        {"a picture's nine bytes alone", std::vector<std::uint8_t>(picture.begin(), picture.begin() + 9), 0, {}, true},
        {"a record and four bytes", join({clear, {clear.begin(), clear.begin() + 4}}), 0, {0}, true},
        {"from an offset", join({clear, picture, clear}), 9, {9, 8210}, false},
        {"from the end", clear, 9, {}, false},
    };
    for (const Case& c : cases) {
        RecordWalk walk(c.bytes, c.offset);
        std::vector<std::size_t> starts;
        while (walk.Next()) {
            starts.push_back(walk.start());
            EXPECT_EQ(walk.record()[0], c.bytes[walk.start()]) << c.what;
            EXPECT_EQ(walk.picture(), IsPicture(walk.record()[0]) ? c.bytes.data() + walk.start() + 9 : nullptr)
                << c.what;
        }
        EXPECT_EQ(starts, c.starts) << c.what;
        EXPECT_EQ(walk.cutShort(), c.cutShort) << c.what;
        // A walk that stopped stays where the first record it could not read begins.
        EXPECT_EQ(walk.offset(), starts.empty() ? std::min(c.offset, c.bytes.size())
                                                : starts.back() + RecordLength(c.bytes[starts.back()]))
            << c.what;
        EXPECT_FALSE(walk.Next()) << c.what;
    }
}

TEST(Replay, ReadsPastPictureDataAndSkipsUnknownOpcodes)
{
    const auto file = Pxw(6, {FileRecord(Opcode::Clear, {0}),
                              PictureRecord(1, 0x112233, 0x445566, 0x0F),
                              testing::Bytes(UnknownRecord(7)),
                              FileRecord(Opcode::ChannelToGrey, {1}),
                              testing::Bytes(UnknownRecord(13, {1})),
                              FileRecord(Opcode::DifferenceEmboss, {1, 1})});
    Engine e;
    RecordingOutlets outlets;
    e.setOutlets(&outlets);
    ASSERT_TRUE(LoadTextureBytes(e, file).ok);
    EXPECT_EQ(outlets.gaugeMin, 0);
    EXPECT_EQ(outlets.gaugeMax, 5);
    EXPECT_EQ(outlets.positions, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(outlets.pumps, 6);
    // The unknown records drop out; the known ones move up over them.
    EXPECT_EQ(e.FilterCount, 4);
    EXPECT_EQ(e.PictureCount, 1);
    EXPECT_EQ(e.FilterListLength, 9 + 8201 + 9 + 9);
    EXPECT_EQ(RecordAt(e, 9 + 8201), MakeRecord(Opcode::ChannelToGrey, {1}));
    EXPECT_EQ(RecordAt(e, 9 + 8201 + 9), MakeRecord(Opcode::DifferenceEmboss, {1, 1}));

    // Replayed by hand: picture, grey of its red channel, then the emboss.
    Engine manual;
    std::array<std::uint8_t, kPictureBytes> picture;
    picture.fill(0x0F);
    GeneratePicture(manual, 1, picture.data(), 0x112233, 0x445566);
    ChannelToGrey(manual, 1, 0);
    DifferenceEmboss(manual, 1, 1);
    EXPECT_EQ(e.pixels(1), manual.pixels(1));
    EXPECT_EQ(e.PictureColour0, 0x112233u);
    EXPECT_EQ(e.PictureColour1, 0x445566u);
}

TEST(Replay, LoadRewritesAKnownListInPlace)
{
    const auto file = Pxw(3, {FileRecord(Opcode::ChannelToGrey, {2, 1}), PictureRecord(2, 0, 0xFFFFFF, 0xA5),
                              FileRecord(Opcode::DifferenceEmboss, {2, 3})});
    Engine e;
    RecordingOutlets outlets;
    e.setOutlets(&outlets);
    ASSERT_TRUE(LoadTextureBytes(e, file).ok);
    EXPECT_EQ(e.FilterCount, 3);
    EXPECT_EQ(outlets.counts.back(), 3);
    EXPECT_EQ(TextureFileBytes(e), file);
}

TEST(Replay, APictureAfterASkippedRecordMovesUpWholeAndTheWalkGoesOn)
{
    // The picture is copied nine bytes lower, over its own first bytes: the
    // copy must be overlap-safe, and the walk must have found the record after
    // it before the copy overwrites where the picture began.
    auto picture = PictureRecord(1, 0x102030, 0xF0E0D0, 0);
    const auto stripes = Stripes();
    std::copy(stripes.begin(), stripes.end(), picture.begin() + kRecordSize);
    const auto unknown = testing::Bytes(UnknownRecord(7, {1, 2, 3, 4, 5, 6, 7, 8}));
    const auto grey = FileRecord(Opcode::ChannelToGrey, {1, 2});
    Engine e;
    ASSERT_TRUE(LoadTextureBytes(e, Pxw(3, {unknown, picture, grey})).ok);
    EXPECT_EQ(TextureFileBytes(e), Pxw(2, {picture, grey}));
    EXPECT_EQ(e.PictureCount, 1);

    Engine manual;
    GeneratePicture(manual, 1, stripes.data(), 0x102030, 0xF0E0D0);
    ChannelToGrey(manual, 1, 2);
    EXPECT_EQ(e.pixels(1), manual.pixels(1));
}

TEST(Replay, WithOneRecordTheGaugeRunsFromZeroToZero)
{
    Engine e;
    RecordingOutlets outlets;
    e.setOutlets(&outlets);
    ASSERT_TRUE(LoadTextureBytes(e, Pxw(1, {FileRecord(Opcode::Clear, {1})})).ok);
    EXPECT_EQ(outlets.gaugeMin, 0);
    EXPECT_EQ(outlets.gaugeMax, 0);
    EXPECT_EQ(outlets.positions, std::vector<int>{0});
    // Drawing is off during replay: the four layers are shown once, at the end.
    EXPECT_EQ(std::vector<int>(outlets.shown.end() - 4, outlets.shown.end()), (std::vector<int>{0, 1, 2, 3}));
}

TEST(Undo, RemovesTheLastRecordAndRebuildsFromBlack)
{
    Engine e;
    const auto picture = Stripes();
    DifferenceEmboss(e, 0, 0);
    GeneratePicture(e, 0, picture.data(), 0, 0xFFFFFF);
    const Layer afterPicture = e.pixels(0);
    DifferenceEmboss(e, 0, 5);
    ASSERT_EQ(e.FilterListLength, 9 + 8201 + 9);

    UndoLast(e);
    EXPECT_EQ(e.FilterCount, 2);
    EXPECT_EQ(e.FilterListLength, 8210);
    EXPECT_EQ(e.PictureCount, 1);
    EXPECT_EQ(e.pixels(0), afterPicture);
    EXPECT_TRUE(e.RecordingEnabled);

    UndoLast(e);  // the picture record
    EXPECT_EQ(e.PictureCount, 0);
    EXPECT_EQ(e.FilterListLength, 9);
    UndoLast(e);
    EXPECT_EQ(e.FilterCount, 0);
    EXPECT_EQ(e.FilterListLength, 0);
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_EQ(e.pixels(layer), Layer{});
}

TEST(Reset, EmptiesTheListAndBlanksLayersButKeepsSeedAndColours)
{
    Engine e;
    testing::FillLayer(e, 2, 7);
    ClearLayer(e, 0);
    e.GlobalSeed = 1234;
    e.PictureColour0 = 0x123456;
    RecordingOutlets outlets;
    e.setOutlets(&outlets);
    ResetTexture(e);
    EXPECT_EQ(e.FilterCount, 0);
    EXPECT_EQ(e.FilterListLength, 0);
    EXPECT_EQ(e.pixels(2), Layer{});
    EXPECT_EQ(e.GlobalSeed, 1234u);
    EXPECT_EQ(e.PictureColour0, 0x123456u);
    EXPECT_EQ(outlets.shown, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(outlets.counts, std::vector<int>{0});
}

}  // namespace
}  // namespace zirvane
