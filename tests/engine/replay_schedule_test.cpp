// A replay that runs records on several threads leaves, record by record and
// in record order, everything a replay on one thread leaves: the outlets'
// calls, the list, the seed and colours the pumped events see, and the
// layers the append listener is given for each record.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/layer_hash.h"
#include "engine/core/workers.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/replay_schedule.h"
#include "engine/undo/reset_and_undo.h"
#include "support/layers.h"
#include "support/records.h"
#include "support/workers.h"

namespace zirvane {
namespace {

using testing::FileRecord;
using testing::PictureRecord;
using testing::Pxw;
using testing::UnknownRecord;
using testing::WorkerLimitFor;

// Every outlet call in one sequence, with what the engine held when events ran.
class CallSequence : public Outlets {
public:
    explicit CallSequence(const Engine& e) : e_(e) {}
    std::vector<std::string> calls;

    void LayerShown(int layer, const Layer& pixels) override
    {
        calls.push_back("show " + std::to_string(layer) + " " + std::to_string(LayerHash(pixels)));
    }
    void CountBoxChanged(int count) override { calls.push_back("count " + std::to_string(count)); }
    void ReplayGaugeRange(int min, int max) override
    {
        calls.push_back("gauge " + std::to_string(min) + "-" + std::to_string(max));
    }
    void ReplayGaugePosition(int position) override { calls.push_back("at " + std::to_string(position)); }
    void InnerGaugeRange(int min, int max) override
    {
        calls.push_back("inner " + std::to_string(min) + "-" + std::to_string(max));
    }
    void InnerGaugePosition(int position) override { calls.push_back("inner at " + std::to_string(position)); }
    void PumpEvents() override
    {
        calls.push_back("pump seed " + std::to_string(e_.GlobalSeed) + " colours " +
                        std::to_string(e_.PictureColour0) + " " + std::to_string(e_.PictureColour1) + " records " +
                        std::to_string(e_.FilterCount) + " bytes " + std::to_string(e_.FilterListLength));
    }

private:
    const Engine& e_;
};

// What the listener is given for each append: the count and the four layers.
class Hearing : public AppendListener {
public:
    struct Heard {
        int count, length;
        std::array<std::uint64_t, kLayerCount> layers;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;

    void RecordAppended(const Engine& e, const LayerSet& layers) override
    {
        Heard h{e.FilterCount, e.FilterListLength, {}};
        for (int layer = 0; layer < kLayerCount; ++layer)
            h.layers[layer] = LayerHash(*layers[layer]);
        heard.push_back(h);
    }
};

struct Session {
    std::vector<std::string> calls;
    std::vector<Hearing::Heard> heard;
    std::vector<std::uint8_t> file;
    std::array<std::uint64_t, kLayerCount> layers;
};

// Loads the file with `workers` allowed, then takes its last record off; a
// listener hears each append when `listened` says so (a replay then keeps
// each record's layers as it left them, and runs no records band by band).
Session LoadAndUndo(const std::vector<std::uint8_t>& file, int workers, bool listened)
{
    const WorkerLimitFor limit(workers);
    Engine e;
    CallSequence outlets(e);
    Hearing hearing;
    e.setOutlets(&outlets);
    if (listened)
        e.appendListener = &hearing;
    Session session;
    EXPECT_TRUE(LoadTextureBytes(e, file).ok);
    session.file = TextureFileBytes(e);
    UndoLast(e);
    for (int layer = 0; layer < kLayerCount; ++layer)
        session.layers[layer] = LayerHash(e.pixels(layer));
    session.calls = outlets.calls;
    session.heard = hearing.heard;
    return session;
}

std::vector<std::uint8_t> Fixture(const char* name)
{
    std::vector<std::uint8_t> file;
    EXPECT_TRUE(ReadWholeFile(std::string(ZIRVANE_SOURCE_DIR) + "/tests/data/" + name, file, 1 << 20));
    return file;
}

TEST(ReplayOnWorkers, EveryRecordLeavesWhatItLeavesOnOneThread)
{
    // A record with bytes its operation does not use is rewritten without
    // them; unknown records, ones with a layer out of range and a subplasma
    // of block size 0 (which installs no seed either) drop out, and the
    // pictures after them move up.
    auto junk = FileRecord(Opcode::Mix, {1, 0, 90});
    junk[7] = 0x55;
    const std::vector<std::uint8_t> skipping =
        Pxw(11, {FileRecord(Opcode::Plasma, {0, 3, 2, 17, 40, 0, 0, 1}), testing::Bytes(UnknownRecord(7)),
                FileRecord(Opcode::FractalPlasma, {2, 0, 0, 1, 2, 3, 4}), FileRecord(Opcode::Subplasma, {1, 2, 0, 9, 9, 9, 9}),
                PictureRecord(1, 0x112233, 0x445566, 0x0F), FileRecord(Opcode::Twirl, {0, 160}),
                FileRecord(Opcode::Invert, {7}), junk, FileRecord(Opcode::DirectionBlur, {2, 1, 0, 10}),
                FileRecord(Opcode::Exchange, {2, 0, 3, 1}), FileRecord(Opcode::Cells, {3, 1, 14, 100, 1, 2, 3, 4})});
    for (const auto& [name, file] : {std::pair{"mixed_255.pxw", Fixture("mixed_255.pxw")},
                                     std::pair{"every_operation.pxw", Fixture("every_operation.pxw")},
                                     std::pair{"skipped records", skipping}}) {
        for (const bool listened : {true, false}) {
            const Session alone = LoadAndUndo(file, 0, listened);
            ASSERT_EQ(alone.heard.empty(), !listened) << name;
            for (const int workers : testing::kWorkerSettings) {
                SCOPED_TRACE(std::string(name) + " on " + std::to_string(workers) + " workers" +
                             (listened ? ", listened" : ""));
                const Session shared = LoadAndUndo(file, workers, listened);
                EXPECT_EQ(shared.calls, alone.calls);
                EXPECT_TRUE(shared.heard == alone.heard) << "the listener heard other layers or counts";
                EXPECT_EQ(shared.file, alone.file);
                EXPECT_EQ(shared.layers, alone.layers);
            }
        }
    }
}

TEST(ReplayOnWorkers, RunsOnWorkersOnlyWhenItMayShareThem)
{
    const auto file = Fixture("every_operation.pxw");
    auto replayWith = [&](int workers) {
        const WorkerLimitFor limit(workers);
        Engine e;
        const auto body = ReadTextureHeader(file)->body;
        std::copy(body.begin(), body.end(), e.FilterList.begin());
        return ReplayOnWorkers(e, 0, 0, ReadTextureHeader(file)->count);
    };
    EXPECT_FALSE(replayWith(0));
    EXPECT_EQ(replayWith(8), AllowedCores() > 1);
    {
        const CallingThreadOnly alone;
        EXPECT_FALSE(replayWith(8));
    }
    {
        // Another engine's operation has the workers.
        const std::lock_guard<std::mutex> busy(WorkerPool::Instance().busy);
        EXPECT_FALSE(replayWith(8));
    }
    Engine e;
    EXPECT_FALSE(ReplayOnWorkers(e, 0, 0, 1)) << "one record is not worth sharing";
}

}  // namespace
}  // namespace zirvane
