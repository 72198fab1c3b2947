// Editing any step of a texture: the list edits and their limits, rebuilds
// from the kept copies against a load of the same bytes from black over random
// lists and random edits, the steps' pictures and layers, and the edit history.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/records.h"
#include "engine/edit/edit_history.h"
#include "engine/edit/texture_editor.h"
#include "engine/formats/texture_file.h"
#include "engine/undo/reset_and_undo.h"
#include "support/outlets.h"
#include "support/random_records.h"
#include "support/records.h"

namespace zirvane {
namespace {

using testing::Bytes;
using testing::FileRecord;
using testing::ListBytes;
using testing::PictureRecord;
using testing::Pxw;
using testing::RandomRecords;
using testing::RecordingOutlets;

std::vector<std::uint8_t> Joined(const std::vector<std::vector<std::uint8_t>>& records)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& r : records)
        bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

RecordList ListOf(const std::vector<std::vector<std::uint8_t>>& records)
{
    return *RecordList::FromBytes(Joined(records), int(records.size()));
}

std::vector<std::uint8_t> FileOf(const RecordList& list)
{
    std::vector<std::uint8_t> file{'P', 'X', 'W', std::uint8_t(list.count())};
    file.insert(file.end(), list.bytes().begin(), list.bytes().end());
    return file;
}

TEST(RecordList, EditsMoveWholeRecordsPicturesAndAll)
{
    const auto a = FileRecord(Opcode::Plasma, {0, 3, 4});
    const auto b = PictureRecord(1, 0x102030, 0x405060, 0x5A);
    const auto c = FileRecord(Opcode::Invert, {2});
    const auto d = FileRecord(Opcode::Twirl, {3, 100});
    struct Case {
        const char* edit;
        std::function<std::optional<std::string>(RecordList&)> apply;
        std::vector<std::vector<std::uint8_t>> expected;
    };
    const Case cases[] = {
        {"replace the picture", [&](RecordList& l) { return l.replace(1, d); }, {a, d, c}},
        {"replace by a picture", [&](RecordList& l) { return l.replace(2, b); }, {a, b, b}},
        {"remove the first", [](RecordList& l) { return l.remove(0); }, {b, c}},
        {"remove the picture", [](RecordList& l) { return l.remove(1); }, {a, c}},
        {"move down", [](RecordList& l) { return l.move(0, 2); }, {b, c, a}},
        {"move up", [](RecordList& l) { return l.move(2, 0); }, {c, a, b}},
        {"move the picture", [](RecordList& l) { return l.move(1, 2); }, {a, c, b}},
        {"duplicate the picture", [](RecordList& l) { return l.duplicate(1); }, {a, b, b, c}},
        {"duplicate the last", [](RecordList& l) { return l.duplicate(2); }, {a, b, c, c}},
        {"insert at the front", [&](RecordList& l) { return l.insert(0, d); }, {d, a, b, c}},
        {"insert after the picture", [&](RecordList& l) { return l.insert(2, d); }, {a, b, d, c}},
        {"insert at the end", [&](RecordList& l) { return l.insert(3, d); }, {a, b, c, d}},
    };
    for (const Case& test : cases) {
        RecordList list = ListOf({a, b, c});
        EXPECT_EQ(test.apply(list), std::nullopt) << test.edit;
        EXPECT_EQ(list.bytes(), Joined(test.expected)) << test.edit;
        ASSERT_EQ(list.count(), int(test.expected.size())) << test.edit;
        for (int k = 0; k < list.count(); ++k)
            EXPECT_EQ(list.start(k) + int(list.record(k).size()), k + 1 < list.count() ? list.start(k + 1) : list.length());
        EXPECT_EQ(list.pictures(), int(std::count(test.expected.begin(), test.expected.end(), b))) << test.edit;
    }
}

TEST(RecordList, EditsPastTheLimitsOrTheStepsAreRefusedAndChangeNothing)
{
    const std::string full = "The texture holds 255 operations, the most a texture file can store. "
                             "Undo one or start a new texture.";
    const std::string noRoom = "The texture's operation list is full (65,536 bytes). "
                               "Undo an operation or start a new texture.";
    const auto invert = FileRecord(Opcode::Invert, {1});
    const auto picture = PictureRecord(0, 0, 0xFFFFFF, 0x33);
    // 255 records, and seven pictures with 200 records beside them (65,207 bytes).
    const RecordList many = *RecordList::FromBytes(Joined(std::vector(255, invert)), 255);
    std::vector<std::vector<std::uint8_t>> heavy(7, picture);
    heavy.insert(heavy.end(), 200, invert);
    const RecordList big = ListOf(heavy);
    ASSERT_EQ(big.length(), 7 * 8201 + 200 * 9);

    struct Case {
        const char* edit;
        const RecordList& list;
        std::function<std::optional<std::string>(RecordList&)> apply;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"duplicate the 255th", many, [](RecordList& l) { return l.duplicate(0); }, full},
        {"insert a 256th", many, [&](RecordList& l) { return l.insert(10, invert); }, full},
        {"move within 255", many, [](RecordList& l) { return l.move(254, 0); }, std::nullopt},
        {"replace within 255", many, [&](RecordList& l) { return l.replace(254, invert); }, std::nullopt},
        {"a picture past 65,536 bytes", big, [&](RecordList& l) { return l.insert(0, picture); }, noRoom},
        {"a picture in place of a record", big, [&](RecordList& l) { return l.replace(100, picture); }, noRoom},
        {"a duplicated picture", big, [](RecordList& l) { return l.duplicate(3); }, noRoom},
        {"a record where there is room", big, [&](RecordList& l) { return l.insert(7, invert); }, std::nullopt},
        {"no step 256", many, [](RecordList& l) { return l.remove(255); }, "There is no step 256."},
        {"no step 0", many, [&](RecordList& l) { return l.replace(-1, invert); }, "There is no step 0."},
        {"no place to move to", many, [](RecordList& l) { return l.move(3, 255); }, "There is no step 256."},
        {"half a picture", big, [&](RecordList& l) { return l.replace(3, Bytes(MakeRecord(Opcode::Picture, {}))); },
         "That is not a whole record."},
    };
    for (const Case& test : cases) {
        RecordList list = test.list;
        EXPECT_EQ(test.apply(list), test.refusal) << test.edit;
        if (test.refusal) {
            EXPECT_EQ(list, test.list) << test.edit;
        }
    }
    // The window's refusal of a Do says the same.
    Engine e;
    e.FilterCount = 255;
    EXPECT_EQ(RefusalFor(e, Opcode::Invert), full);
    e.FilterCount = 200, e.FilterListLength = big.length();
    EXPECT_EQ(RefusalFor(e, Opcode::Picture), noRoom);
}

// Everything a load leaves that an edit must leave too.
struct State {
    std::array<Layer, kLayerCount> layers;
    std::vector<std::uint8_t> list;
    int count, length, pictures;
    std::uint32_t seed, colour0, colour1;
    bool recording, drawing;
};

State StateOf(const Engine& e)
{
    State s;
    for (int layer = 0; layer < kLayerCount; ++layer)
        s.layers[layer] = e.pixels(layer);
    s.list = ListBytes(e);
    s.count = e.FilterCount, s.length = e.FilterListLength, s.pictures = e.PictureCount;
    s.seed = e.GlobalSeed, s.colour0 = e.PictureColour0, s.colour1 = e.PictureColour1;
    s.recording = e.RecordingEnabled, s.drawing = e.DrawingEnabled;
    return s;
}

void ExpectSame(const State& a, const State& b, const std::string& where)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_TRUE(a.layers[layer] == b.layers[layer]) << where << " layer " << layer;
    EXPECT_EQ(a.list, b.list) << where;
    EXPECT_EQ(std::tie(a.count, a.length, a.pictures), std::tie(b.count, b.length, b.pictures)) << where;
    EXPECT_EQ(a.seed, b.seed) << where;
    EXPECT_EQ(std::tie(a.colour0, a.colour1), std::tie(b.colour0, b.colour1)) << where;
    EXPECT_EQ(std::tie(a.recording, a.drawing), std::tie(b.recording, b.drawing)) << where;
}

// A load of the list's bytes into a fresh engine holding the seed and colours
// that `before` holds: what a load from black leaves.
std::unique_ptr<Engine> Loaded(const RecordList& list, const Engine& before)
{
    auto e = std::make_unique<Engine>();
    e->GlobalSeed = before.GlobalSeed, e->PictureColour0 = before.PictureColour0, e->PictureColour1 = before.PictureColour1;
    LoadTextureBytes(*e, FileOf(list));
    return e;
}

// What the editor shows for the list's first `upTo` steps against a load of
// those steps; the load, for the checks that follow.
std::unique_ptr<Engine> ExpectStepAsLoaded(TextureEditor& editor, RecordList head, int upTo, const Engine& e,
                                           const std::string& where)
{
    while (head.count() > upTo)
        head.remove(head.count() - 1);
    auto partial = Loaded(head, e);
    const Engine& aside = editor.StepLayers(upTo);
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_TRUE(aside.pixels(layer) == partial->pixels(layer)) << where << ", step " << upTo;
    return partial;
}

// The window's load while the operations window is closed: the step cache
// hears none of its records and keeps what still stands. A look at a step
// far from any copy then takes the copies, the pictures come when asked for,
// and the later edits rebuild from them as after a load the cache heard.
void LoadUnheardThenLookAtAStep(Engine& e, TextureEditor& editor, int step, const std::string& where)
{
    const RecordList before = RecordList::Of(e);
    RecordList list = before;
    const int n = list.count();
    // A change from step `step % n` on: what stood for the steps after it goes.
    list.move(step % n, n - 1);
    int same = 0;
    while (same < n && std::ranges::equal(list.record(same), before.record(same)))
        ++same;
    const auto expected = Loaded(list, e);
    e.appendListener = nullptr;
    ASSERT_TRUE(LoadTextureBytes(e, FileOf(list)).ok) << where;
    e.appendListener = &editor.steps();
    editor.steps().KeepWhatStands();
    ExpectSame(StateOf(e), StateOf(*expected), where + " unheard load");
    EXPECT_LE(editor.steps().ThumbnailsStanding(), same) << where;

    const int upTo = (step * 37) % (n + 1);
    const auto partial = ExpectStepAsLoaded(editor, list, upTo, e, where + " unheard");
    if (upTo >= StepCache::kInterval) {
        EXPECT_TRUE(editor.steps().Nearest(upTo)) << where;
        EXPECT_GT(editor.steps().Nearest(upTo)->count, upTo - StepCache::kInterval) << where;
    }

    editor.KeepSteps(editor.steps().ThumbnailsStanding());
    ASSERT_EQ(editor.steps().ThumbnailsStanding(), n) << where;
    if (upTo > 0) {
        StepCache::Thumbnail thumbnail;
        MakeThumbnail(partial->pixels(list.header(upTo - 1)[1] & 3), thumbnail);
        EXPECT_TRUE(editor.steps().ThumbnailOf(upTo - 1) == thumbnail) << where << " unheard, step " << upTo;
    }
    // Looking leaves the editor's engine as the load left it.
    ExpectSame(StateOf(e), StateOf(*expected), where + " after the look");
}

TEST(TextureEditor, AnyEditLeavesWhatALoadOfTheSameBytesFromBlackLeaves)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        RandomRecords random(seed);
        Engine e;
        RecordingOutlets outlets;
        e.setOutlets(&outlets);
        TextureEditor editor(e);
        random.apply(e, random.recordOf(OperationFor(Opcode::Picture)));
        while (e.FilterCount < 20) {
            random.stir(e);
            random.apply(e);
        }
        for (int step = 0; step < 40; ++step) {
            const std::string where = "list " + std::to_string(seed) + " step " + std::to_string(step);
            if (step % 8 == 7 && e.FilterCount > 1)
                LoadUnheardThenLookAtAStep(e, editor, step, where);
            random.stir(e);
            RecordList list = RecordList::Of(e);
            const int n = list.count();
            const int k = int(random.next(unsigned(n + 1)));
            // The first step that may differ.
            int first = k;
            std::optional<std::string> refusal;
            switch (n == 0 || k == n ? 4 : random.next(7)) {
            case 0: refusal = list.replace(k, random.record()); break;
            case 1: refusal = list.remove(k); break;
            case 2: {
                const int to = int(random.next(unsigned(n)));
                first = std::min(k, to);
                refusal = list.move(k, to);
                break;
            }
            case 3: first = k + 1, refusal = list.duplicate(k); break;
            case 4: refusal = list.insert(k, random.record()); break;
            case 5: first = n - 1, refusal = list.remove(n - 1); break;  // the Undo button
            default: random.apply(e); continue;  // a Do between the edits
            }
            if (refusal)
                continue;
            const auto expected = Loaded(list, e);
            outlets.pumps = 0;
            ASSERT_TRUE(editor.SetList(list)) << where;
            ExpectSame(StateOf(e), StateOf(*expected), where);
            // The count box, the gauge and the views as after a load.
            EXPECT_EQ(outlets.counts.back(), e.FilterCount) << where;
            if (list.count() > 0) {
                EXPECT_EQ(std::tie(outlets.gaugeMin, outlets.gaugeMax), std::make_tuple(0, list.count() - 1)) << where;
                EXPECT_EQ(outlets.positions.back(), list.count() - 1) << where;
            }
            EXPECT_EQ(std::vector(outlets.shown.end() - 4, outlets.shown.end()), (std::vector{0, 1, 2, 3})) << where;
            // From the copy at or before the first step that changed.
            EXPECT_LE(outlets.pumps, list.count() - std::max(first, 0) + StepCache::kInterval - 1) << where;

            // Every step's picture and a step's layers, as a load of the steps up to it leaves them.
            ASSERT_EQ(editor.steps().ThumbnailsStanding(), e.FilterCount) << where;
            const RecordList loaded = RecordList::Of(e);
            const int upTo = int(random.next(unsigned(loaded.count() + 1)));
            const auto partial = ExpectStepAsLoaded(editor, loaded, upTo, e, where);
            if (upTo > 0) {
                StepCache::Thumbnail thumbnail;
                MakeThumbnail(partial->pixels(loaded.header(upTo - 1)[1]), thumbnail);
                EXPECT_TRUE(editor.steps().ThumbnailOf(upTo - 1) == thumbnail) << where << " step " << upTo;
            }
        }
    }
}

// An engine with a window that remembers what it was told, and an editor.
class Editing : public ::testing::Test {
protected:
    Editing() { e.setOutlets(&outlets); }
    void Apply(const std::vector<std::uint8_t>& bytes) { random.apply(e, bytes); }
    // The list with step k as given, rebuilt; the records replayed.
    int Rebuild(const std::function<void(RecordList&)>& edit)
    {
        RecordList list = RecordList::Of(e);
        edit(list);
        const auto expected = Loaded(list, e);
        outlets.pumps = 0;
        EXPECT_TRUE(editor.SetList(list));
        ExpectSame(StateOf(e), StateOf(*expected), "rebuilt");
        return outlets.pumps;
    }
    Engine e;
    RecordingOutlets outlets;
    TextureEditor editor{e};
    RandomRecords random{7};
};

TEST_F(Editing, AFullListKeepsAtMost64MiBAndLateStepsRebuildFromACopyBesideThem)
{
    // Cheap records of random layers, so that copies share few layers.
    const Opcode cheap[] = {Opcode::Invert, Opcode::Clear, Opcode::Multiply, Opcode::Copy};
    while (e.FilterCount < kMaxRecords)
        Apply(random.recordOf(OperationFor(cheap[random.next(4)])));
    EXPECT_EQ(editor.steps().CopyCount(), kMaxRecords / StepCache::kInterval);
    EXPECT_LE(editor.steps().CopyBytes(), std::size_t(64) << 20);

    const auto invert = FileRecord(Opcode::Invert, {2});
    EXPECT_EQ(Rebuild([&](RecordList& l) { l.replace(254, invert); }), 255 - 252);
    EXPECT_EQ(Rebuild([&](RecordList& l) { l.replace(249, invert); }), 255 - 248);
    EXPECT_EQ(Rebuild([&](RecordList& l) { l.move(250, 249); }), 255 - 248);
    EXPECT_EQ(Rebuild([&](RecordList& l) { l.remove(252); }), 254 - 252);
    EXPECT_LE(editor.steps().CopyBytes(), std::size_t(64) << 20);
}

TEST_F(Editing, ACopySharesTheLayersNoStepSinceTheCopyBeforeItNames)
{
    for (int i = 0; i < 8; ++i)
        Apply(FileRecord(Opcode::Invert, {1}));
    // Copies at 4 and 8: four layers, then only layer 1 again.
    EXPECT_EQ(editor.steps().CopyCount(), 2);
    EXPECT_EQ(editor.steps().CopyBytes(), 5 * sizeof(Layer) + 8 * kRecordSize);
    Apply(FileRecord(Opcode::Copy, {3, 0, 1, 2}));
    // Without its first record the list still begins with the bytes of the
    // copy at 4, which stands for them whichever record they came from.
    EXPECT_EQ(Rebuild([](RecordList& l) { l.remove(0); }), 8 - 4);
    EXPECT_EQ(Rebuild([](RecordList& l) { l.replace(1, FileRecord(Opcode::Invert, {2})); }), 8);  // from black
    EXPECT_EQ(Rebuild([](RecordList& l) { l.replace(6, FileRecord(Opcode::Invert, {0})); }), 8 - 4);
}

// A step that only reads a layer leaves it as it was: the copy after it shares
// that layer, and a rebuild from that copy still comes out as a load.
TEST_F(Editing, ACopySharesTheLayersTheStepsSinceTheCopyBeforeItOnlyRead)
{
    for (int i = 0; i < 4; ++i)
        Apply(FileRecord(Opcode::Plasma, {i, i, 2, 30, 40, 0, 0, 1}));
    // Channel 0 of layer 3 from channel 2 of layer 1: layer 1 is read, layer 3 written.
    for (int i = 0; i < 4; ++i)
        Apply(FileRecord(Opcode::Copy, {3, 0, 1, 2}));
    EXPECT_EQ(editor.steps().CopyCount(), 2);
    EXPECT_EQ(editor.steps().CopyBytes(), 5 * sizeof(Layer) + 8 * kRecordSize);
    Apply(FileRecord(Opcode::Invert, {1}));
    EXPECT_EQ(Rebuild([](RecordList& l) { l.replace(8, FileRecord(Opcode::Invert, {2})); }), 9 - 8);
    EXPECT_EQ(Rebuild([](RecordList& l) { l.replace(8, FileRecord(Opcode::Copy, {0, 1, 1, 0})); }), 9 - 8);
}

TEST_F(Editing, ACopyIsUsedOnlyWhileTheListBeginsWithItsRecords)
{
    for (int i = 0; i < 10; ++i)
        Apply(FileRecord(Opcode::Plasma, {i % 4, i, 2, 30, 40, 0, 0, 1}));
    // The second record rewritten in place, as no operation would: the
    // copies at 4 and 8 no longer stand for the list.
    e.FilterList[9 + 2] = 7;
    EXPECT_EQ(editor.steps().ThumbnailsStanding(), 1);
    EXPECT_EQ(Rebuild([](RecordList& l) { l.remove(9); }), 9);
    EXPECT_EQ(editor.steps().ThumbnailsStanding(), 9);
}

// A load the step cache does not hear leaves it with the steps of another
// list: only what still stands may serve the steps appended after it.
TEST_F(Editing, AfterALoadTheCacheDidNotHearOnlyWhatStillStandsServesTheNextCopies)
{
    for (int layer : {0, 0, 0, 0, 1, 1, 1, 1})
        Apply(FileRecord(Opcode::Invert, {layer}));
    ASSERT_EQ(editor.steps().CopyCount(), 2);
    std::vector<std::vector<std::uint8_t>> records(4, FileRecord(Opcode::Invert, {0}));
    records.insert(records.end(), 3, FileRecord(Opcode::Invert, {2}));
    e.appendListener = nullptr;
    ASSERT_TRUE(LoadTextureBytes(e, Pxw(7, records)).ok);
    e.appendListener = &editor.steps();
    editor.steps().KeepWhatStands();
    EXPECT_EQ(editor.steps().ThumbnailsStanding(), 4);
    EXPECT_EQ(editor.steps().CopyCount(), 1);

    // A copy at the eighth record may not take layer 2 for unchanged since
    // the copy at 4: the steps between are not known, and none is taken.
    Apply(FileRecord(Opcode::Invert, {3}));
    Apply(FileRecord(Opcode::Invert, {1}));
    EXPECT_EQ(editor.steps().CopyCount(), 1);
    EXPECT_EQ(Rebuild([](RecordList& l) { l.replace(8, FileRecord(Opcode::Invert, {0})); }), 9 - 4);
    // The rebuild knows them, and takes the copy.
    EXPECT_EQ(editor.steps().CopyCount(), 2);
    EXPECT_EQ(Rebuild([](RecordList& l) { l.replace(8, FileRecord(Opcode::Invert, {2})); }), 9 - 8);
}

TEST_F(Editing, ALoadTakesCopiesAndPicturesAsItRewritesTheList)
{
    // Nine records, the fourth of them unknown: the load keeps eight.
    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < 9; ++i)
        records.push_back(i == 3 ? testing::Bytes(testing::UnknownRecord(7))
                                 : FileRecord(Opcode::Cells, {i % 4, i % 3, 5, 200, 0x12, 0x34, 0x56, i}));
    ASSERT_TRUE(LoadTextureBytes(e, Pxw(9, records)).ok);
    EXPECT_EQ(e.FilterCount, 8);
    EXPECT_EQ(editor.steps().CopyCount(), 2);
    EXPECT_EQ(editor.steps().ThumbnailsStanding(), 8);

    e.GlobalSeed = 99;
    EXPECT_EQ(Rebuild([](RecordList& l) { l.remove(7); }), 3);  // from the copy at 4 records
    EXPECT_EQ(e.GlobalSeed, 0x12345607u);  // the seed of the last record replayed

    // A reset leaves no picture standing; the steps after it have theirs.
    ResetTexture(e);
    EXPECT_EQ(editor.steps().ThumbnailsStanding(), 0);
    Apply(FileRecord(Opcode::Invert, {0}));
    EXPECT_EQ(editor.steps().ThumbnailsStanding(), 1);
    EXPECT_EQ(editor.steps().Nearest(1), nullptr);
}

// Each picture pixel against its block worked out channel by channel, over
// layers whose sums of four leave every remainder and reach the top of a
// byte, with the unused top byte set (it must neither show nor carry).
TEST(StepCache, AThumbnailPixelIsTheRoundedMeanOfEachChannelOfItsBlock)
{
    constexpr int side = StepCache::kThumbnailSide;
    const struct {
        const char* name;
        std::function<std::uint32_t(int x, int y)> pixel;
    } layers[] = {
        {"random words", [](int x, int y) { return (std::uint32_t(y * kSide + x) + 1u) * 2654435761u ^ std::uint32_t(x * y) * 40503u; }},
        {"all ones", [](int, int) { return 0xFFFFFFFFu; }},
        {"remainders", [](int x, int y) { return std::uint32_t(x % 4 + 4 * (y % 4)) * 0x01050B11u | 0xFF000000u; }},
        {"one bright column", [](int x, int) { return x % 6 == 2 ? 0x00FFFFFFu : 0u; }},
    };
    auto layer = std::make_unique<Layer>();
    StepCache::Thumbnail thumbnail;
    for (const auto& c : layers) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                (*layer)[std::size_t(y * kSide + x)] = c.pixel(x, y);
        MakeThumbnail(*layer, thumbnail);
        for (int ty = 0; ty < side; ++ty)
            for (int tx = 0; tx < side; ++tx) {
                const int left = (2 * tx + 1) * kSide / (2 * side) - 1, top = (2 * ty + 1) * kSide / (2 * side) - 1;
                std::uint32_t expected = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += int((*layer)[std::size_t((top + dy) * kSide + left + dx)] >> shift & 0xFFu);
                    expected |= std::uint32_t((sum + 2) / 4) << shift;
                }
                ASSERT_EQ(thumbnail[std::size_t(ty * side + tx)], expected) << c.name << " at " << tx << ", " << ty;
            }
    }
}

TEST(EditHistory, GoesBackAndForwardOverEntriesAndAChangeDropsWhatWasAhead)
{
    auto entry = [](int count, const char* file, bool saved) {
        return HistoryEntry{Pxw(count, std::vector(std::size_t(count), FileRecord(Opcode::Invert, {0}))), file, file, saved};
    };
    EditHistory history;
    history.Start(entry(0, "", true));
    EXPECT_EQ(history.Back(), nullptr);
    for (int n = 1; n <= 3; ++n)
        history.Commit(entry(n, "a.pxw", n < 3));
    EXPECT_EQ(history.Forward(), nullptr);
    EXPECT_EQ(history.Back()->file, entry(2, "", false).file);
    EXPECT_TRUE(history.Current().saved);
    EXPECT_EQ(history.Back()->file.size(), 4u + 9u);
    EXPECT_EQ(history.Forward()->file.size(), 4u + 18u);
    history.Back();
    history.Commit(entry(5, "b.pxw", false));
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(history.Size(), 3);
    EXPECT_EQ(history.Back()->documentFile, "a.pxw");

    // a.pxw now holds the bytes of the entry with three records: that one is
    // saved, the one of one record no longer, and b.pxw's stay as they were.
    history.Commit(entry(3, "a.pxw", false));
    history.Commit(entry(4, "b.pxw", true));
    history.FileHolds("a.pxw", entry(3, "", false).file);
    std::vector<bool> saved;
    while (history.CanGoBack())
        history.Back();
    do
        saved.push_back(history.Current().saved);
    while (history.Forward());
    EXPECT_EQ(saved, (std::vector<bool>{true, false, true, true}));
    history.SetCurrentDocument("c.pxw", "c", false);
    EXPECT_EQ(history.Current().documentName, "c");
}

TEST(EditHistory, KeepsAtLeast200FullListsWithin16MiB)
{
    // Seven pictures and 200 records: 65,211 bytes as a file.
    std::vector<std::vector<std::uint8_t>> records(7, PictureRecord(0, 0, 0xFFFFFF, 0x33));
    records.insert(records.end(), 200, FileRecord(Opcode::Invert, {1}));
    const std::vector<std::uint8_t> file = Pxw(207, records);
    EditHistory history;
    for (int i = 0; i < 400; ++i)
        history.Commit({file, std::string(200, 'f'), std::to_string(i), false});
    EXPECT_GE(history.Size(), 200);
    EXPECT_LE(history.Bytes(), EditHistory::kBudget);
    EXPECT_EQ(history.Current().documentName, "399");
    for (int i = 0; i < 199; ++i)
        ASSERT_NE(history.Back(), nullptr);
    EXPECT_EQ(history.Current().documentName, "200");
}

}  // namespace
}  // namespace zirvane
