// Undo from the nearest snapshot against undo by full replay from black, over
// random lists of every operation; redo; the memory the snapshots take.
#include <gtest/gtest.h>

#include "engine/core/records.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"
#include "engine/replay/replay.h"
#include "engine/undo/reset_and_undo.h"
#include "engine/undo/undo_history.h"
#include "support/outlets.h"
#include "support/random_records.h"
#include "support/records.h"

namespace zirvane {
namespace {

using testing::FileRecord;
using testing::Pxw;
using testing::RandomRecords;
using testing::RecordingOutlets;

struct Observed {
    std::array<Layer, kLayerCount> layers;
    std::vector<std::uint8_t> list;
    int count, length, pictures;
    std::uint32_t seed, colour0, colour1;
    bool recording, drawing;
    int countBox, gaugeMin, gaugeMax, gaugePosition;
    std::vector<int> lastShown;
};

Observed Observe(const Engine& e, const RecordingOutlets& o)
{
    Observed seen;
    for (int layer = 0; layer < kLayerCount; ++layer)
        seen.layers[layer] = e.pixels(layer);
    seen.list.assign(e.FilterList.begin(), e.FilterList.begin() + e.FilterListLength);
    seen.count = e.FilterCount, seen.length = e.FilterListLength, seen.pictures = e.PictureCount;
    seen.seed = e.GlobalSeed, seen.colour0 = e.PictureColour0, seen.colour1 = e.PictureColour1;
    seen.recording = e.RecordingEnabled, seen.drawing = e.DrawingEnabled;
    seen.countBox = o.counts.empty() ? -1 : o.counts.back();
    seen.gaugeMin = o.gaugeMin, seen.gaugeMax = o.gaugeMax;
    seen.gaugePosition = o.positions.empty() ? -1 : o.positions.back();
    seen.lastShown.assign(o.shown.end() - std::min<std::ptrdiff_t>(4, std::ssize(o.shown)), o.shown.end());
    return seen;
}

void ExpectSame(const Observed& a, const Observed& b, const std::string& where)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_TRUE(a.layers[layer] == b.layers[layer]) << where << " layer " << layer;
    EXPECT_EQ(a.list, b.list) << where;
    EXPECT_EQ(std::tie(a.count, a.length, a.pictures), std::tie(b.count, b.length, b.pictures)) << where;
    EXPECT_EQ(a.seed, b.seed) << where;
    EXPECT_EQ(std::tie(a.colour0, a.colour1), std::tie(b.colour0, b.colour1)) << where;
    EXPECT_EQ(std::tie(a.recording, a.drawing), std::tie(b.recording, b.drawing)) << where;
    EXPECT_EQ(a.countBox, b.countBox) << where;
    EXPECT_EQ(std::tie(a.gaugeMin, a.gaugeMax, a.gaugePosition), std::tie(b.gaugeMin, b.gaugeMax, b.gaugePosition))
        << where;
    EXPECT_EQ(a.lastShown, b.lastShown) << where;
}

// Applies one record through its row, as replay would call it but recording.
void Apply(Engine& e, const std::vector<std::uint8_t>& bytes)
{
    FilterRecord record{};
    std::copy_n(bytes.begin(), kRecordSize, record.begin());
    FindOperation(record[0])->run(e, record, bytes.size() > kRecordSize ? bytes.data() + kRecordSize : nullptr);
}

// The engine's own undo, a full replay from black, run on a copy of the state.
Observed ReferenceUndo(const Engine& from)
{
    Engine e;
    RecordingOutlets outlets;
    e.setOutlets(&outlets);
    e.FilterList = from.FilterList;
    e.FilterCount = from.FilterCount, e.FilterListLength = from.FilterListLength, e.PictureCount = from.PictureCount;
    e.GlobalSeed = from.GlobalSeed, e.PictureColour0 = from.PictureColour0, e.PictureColour1 = from.PictureColour1;
    UndoLast(e);
    return Observe(e, outlets);
}

// The layers a replay of the whole list from black gives.
std::array<Layer, kLayerCount> Replayed(const Engine& from)
{
    Engine e;
    e.FilterList = from.FilterList;
    e.RecordingEnabled = false;
    FilterReplay(e, from.FilterCount);
    std::array<Layer, kLayerCount> layers;
    for (int layer = 0; layer < kLayerCount; ++layer)
        layers[layer] = e.pixels(layer);
    return layers;
}

// An engine with a window that remembers what it was told, and undo history.
class UndoSession : public ::testing::Test {
protected:
    UndoSession() { e.setOutlets(&outlets); }
    Engine e;
    RecordingOutlets outlets;
    UndoHistory history{e};
};

TEST(UndoHistory, UndoEqualsAFullReplayFromBlackOverRandomLists)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        RandomRecords random(seed);
        Engine e;
        RecordingOutlets outlets;
        e.setOutlets(&outlets);
        UndoHistory history(e);
        while (e.FilterCount < 22) {
            random.stir(e);
            random.apply(e);
        }
        // Undo most, with redo and new operations between, so that copies
        // go stale and are taken again.
        for (int step = 0; step < 40 && e.FilterCount > 0; ++step) {
            const std::string where = "list " + std::to_string(seed) + " step " + std::to_string(step);
            const unsigned choice = random.next(10);
            if (choice < 6) {
                random.stir(e);
                const Observed expected = ReferenceUndo(e);
                const int pumps = outlets.pumps;
                history.Undo();
                ExpectSame(Observe(e, outlets), expected, where);
                EXPECT_LT(outlets.pumps - pumps, UndoHistory::kInterval) << where;
            } else if (choice < 8) {
                if (history.Redo()) {
                    EXPECT_TRUE(Replayed(e) == Observe(e, outlets).layers) << where;
                }
            } else {
                random.apply(e);
                EXPECT_FALSE(history.RedoOpcode()) << where;
            }
        }
    }
}

TEST_F(UndoSession, AFullListKeepsAtMost64MiBAndUndoReplaysFewRecords)
{
    RandomRecords random(7);
    while (e.FilterCount < kMaxRecords)
        Apply(e, FileRecord(Opcode::Invert, {random.byte(4)}));
    EXPECT_EQ(history.SnapshotCount(), kMaxRecords / UndoHistory::kInterval);
    EXPECT_LE(history.SnapshotBytes(), std::size_t(64) << 20);

    const Observed expected = ReferenceUndo(e);
    outlets.pumps = 0;
    history.Undo();
    ExpectSame(Observe(e, outlets), expected, "255 records");
    EXPECT_EQ(outlets.pumps, 254 - 252);
}

TEST_F(UndoSession, ACopyIsUsedOnlyWhileTheListBeginsWithItsRecords)
{
    for (int i = 0; i < 10; ++i)
        Apply(e, FileRecord(Opcode::Plasma, {i % 4, i, 2, 30, 40, 0, 0, 1}));
    // The second record rewritten in place, as no operation would: the
    // copies at 4 and 8 no longer stand for the list.
    e.FilterList[9 + 2] = 7;
    const Observed expected = ReferenceUndo(e);
    outlets.pumps = 0;
    history.Undo();
    ExpectSame(Observe(e, outlets), expected, "rewritten");
    EXPECT_EQ(outlets.pumps, 9);
}

TEST_F(UndoSession, RedoAppliesUndoneRecordsAgainUntilTheListChangesOtherwise)
{
    Apply(e, FileRecord(Opcode::Plasma, {1, 3, 4, 5, 6}));
    Apply(e, testing::PictureRecord(2, 0x102030, 0xA0B0C7, 0x5A));
    Apply(e, FileRecord(Opcode::Twirl, {2, 100}));
    Apply(e, FileRecord(Opcode::Invert, {1}));
    const Observed before = Observe(e, outlets);

    EXPECT_FALSE(history.RedoOpcode());
    for (int i = 0; i < 3; ++i)
        history.Undo();
    EXPECT_EQ(history.RedoOpcode(), std::optional<Opcode>(Opcode::Picture));
    // The picture's bytes come back from the kept copy, not from the list.
    std::fill(e.FilterList.begin() + e.FilterListLength, e.FilterList.end(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(history.Redo());
    EXPECT_FALSE(history.Redo());
    const Observed after = Observe(e, outlets);
    EXPECT_TRUE(after.layers == before.layers);
    EXPECT_EQ(after.list, before.list);
    EXPECT_EQ(std::tie(after.count, after.length, after.pictures), std::tie(before.count, before.length, before.pictures));
    EXPECT_EQ(after.countBox, 4);

    history.Undo();
    Apply(e, FileRecord(Opcode::Invert, {0}));  // a new record: what was undone is gone
    EXPECT_FALSE(history.RedoOpcode());
    EXPECT_FALSE(history.Redo());

    history.Undo();
    UndoLast(e);  // the list changed behind the history's back
    const std::vector<std::uint8_t> list(e.FilterList.begin(), e.FilterList.begin() + e.FilterListLength);
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(e.FilterCount, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(e.FilterList.begin(), e.FilterList.begin() + e.FilterListLength), list);
}

TEST_F(UndoSession, ALoadTakesCopiesAsItRewritesTheListAndEndsRedo)
{
    Apply(e, FileRecord(Opcode::Invert, {0}));
    Apply(e, FileRecord(Opcode::Invert, {1}));
    history.Undo();
    ASSERT_TRUE(history.RedoOpcode());

    // Nine records, the fourth of them unknown: the load keeps eight.
    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < 9; ++i)
        records.push_back(i == 3 ? testing::Bytes(testing::UnknownRecord(7))
                                 : FileRecord(Opcode::Cells, {i % 4, i % 3, 5, 200, 0x12, 0x34, 0x56, i}));
    ASSERT_TRUE(LoadTextureBytes(e, Pxw(9, records)).ok);
    EXPECT_EQ(e.FilterCount, 8);
    EXPECT_FALSE(history.RedoOpcode());
    EXPECT_EQ(history.SnapshotCount(), 2);

    e.GlobalSeed = 99;
    const Observed expected = ReferenceUndo(e);
    outlets.pumps = 0;
    history.Undo();
    ExpectSame(Observe(e, outlets), expected, "loaded");
    EXPECT_EQ(outlets.pumps, 3);  // from the copy at 4 records
    EXPECT_EQ(e.GlobalSeed, 0x12345607u);  // the seed of the last record replayed
}

}  // namespace
}  // namespace zirvane
