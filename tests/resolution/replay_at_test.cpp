// The replay at side N: its walk over a file's records, its refusals, 256 as
// the load, the operations that work pixel by pixel taking the layers at N
// chunk after chunk, every other one running its kernel, and whole files
// against the reference renderer, the plain definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "definitions/resolution.h"
#include "engine/core/records.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/replay_at.h"
#include "support/files.h"
#include "support/random_records.h"
#include "tools/resolution/reference_render.h"

namespace zirvane {
namespace {

using testing::RandomRecords;

std::vector<std::filesystem::path> TextureFiles()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"/examples/textures", "/tests/data"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(ZIRVANE_SOURCE_DIR) + folder))
            if (entry.path().extension() == ".pxw")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> FileOf(const std::vector<std::vector<std::uint8_t>>& records)
{
    const auto header = TextureFileHeader(int(records.size()));
    std::vector<std::uint8_t> file(header.begin(), header.end());
    for (const auto& record : records)
        file.insert(file.end(), record.begin(), record.end());
    return file;
}

void FillRandom(LayersAt& t, unsigned seed)
{
    std::mt19937 random(seed);
    for (int layer = 0; layer < kLayerCount; ++layer)
        std::generate_n(t.pixels(layer), t.count(), [&] { return std::uint32_t(random()) & 0xFFFFFF; });
}

// The first pixel where two sets of layers differ, for the failure message.
std::string Difference(const LayersAt& a, const LayersAt& b)
{
    if (a.side != b.side)
        return "sides " + std::to_string(a.side) + " and " + std::to_string(b.side);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const auto [p, q] = std::mismatch(a.pixels(layer), a.pixels(layer) + a.count(), b.pixels(layer));
        if (p != a.pixels(layer) + a.count()) {
            const std::size_t i = std::size_t(p - a.pixels(layer));
            return "layer " + std::to_string(layer) + " pixel (" + std::to_string(i % std::size_t(a.side)) + ", " +
                   std::to_string(i / std::size_t(a.side)) + ")";
        }
    }
    return {};
}

bool WorksPixelByPixel(const OperationRow& row) { return !HasSpatialDefinition(row.opcode); }

// Files of random records in which every operation comes up, most of them
// more than once and in different company, with values any byte may hold.
std::vector<std::vector<std::uint8_t>> RandomFiles(int count, int records)
{
    RandomRecords random(2239);
    const auto rows = Operations();
    std::vector<std::vector<std::uint8_t>> files;
    std::size_t next = 0;
    for (int f = 0; f < count; ++f) {
        std::vector<std::vector<std::uint8_t>> file;
        for (int r = 0; r < records; ++r)
            file.push_back(random.recordOf(r % 2 == 0 ? rows[next++ % rows.size()] : rows[random.next(unsigned(rows.size()))]));
        files.push_back(FileOf(file));
    }
    return files;
}

TEST(ReplayAt, At256IsTheLoad)
{
    for (const auto& path : TextureFiles()) {
        const std::vector<std::uint8_t> bytes = testing::FileBytes(path);
        Engine e;
        ASSERT_TRUE(LoadTextureBytes(e, bytes).ok) << path;
        const std::optional<LayersAt> at = ReplayTextureAt(bytes, 256);
        ASSERT_TRUE(at) << path;
        ASSERT_EQ(at->side, 256);
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_TRUE(std::equal(e.pixels(layer).begin(), e.pixels(layer).end(), at->pixels(layer)))
                << path << " layer " << layer;
    }
}

TEST(ReplayAt, RefusesWhatALoadRefusesAndSidesThatAreNoRenderSide)
{
    const std::vector<std::uint8_t> invert = FileOf({{OpcodeByte(Opcode::Invert), 1, 0, 0, 0, 0, 0, 0, 0}});
    std::vector<std::uint8_t> cutShort = invert;
    cutShort[3] = 2;
    std::vector<std::uint8_t> tooLong = invert;
    tooLong.resize(kTextureHeaderSize + kListCapacity + 1);
    std::vector<std::uint8_t> notTexture = invert;
    notTexture[0] = 'Q';
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        int side;
    };
    const Case cases[] = {
        {"empty", {}, 512},
        {"header cut short", {'P', 'X', 'W'}, 512},
        {"no PXW", notTexture, 256},
        {"no PXW", notTexture, 1024},
        {"last record missing", cutShort, 256},
        {"last record missing", cutShort, 512},
        {"longer than a list", tooLong, 512},
        {"side 0", invert, 0},
        {"side -256", invert, -256},
        {"side 128", invert, 128},
        {"side 257", invert, 257},
        {"side 768", invert, 768},
        {"side 8192", invert, 8192},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(ReplayTextureAt(c.file, c.side)) << c.what << " at " << c.side;
    for (const int side : kRenderSides)
        EXPECT_TRUE(ReplayTextureAt(invert, side)) << side;
}

// The walk at N is the load's: records a load skips (a layer byte past 3, a
// channel past 2, an opcode no operation has, a block size that does not
// tile) are skipped, and the bytes after the counted records are not run.
// From black layers pixel-by-pixel records leave each layer one colour, the
// load's.
TEST(ReplayAt, WalksTheRecordsAsALoadDoes)
{
    const std::vector<std::uint8_t> invert0 = {OpcodeByte(Opcode::Invert), 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> invert1 = {OpcodeByte(Opcode::Invert), 1, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> brightness1 = {OpcodeByte(Opcode::Brightness), 1, 90, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> badLayer = {OpcodeByte(Opcode::Invert), 7, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> badChannel = {OpcodeByte(Opcode::Scale), 2, 3, 0, 200, 0, 0, 0, 0};
    const std::vector<std::uint8_t> noOperation = {std::uint8_t(OpcodeByte(Opcode::Picture) + 1), 3, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<std::uint8_t> badBlock = {OpcodeByte(Opcode::Subplasma), 3, 0, 3, 1, 2, 3, 4, 0};
    std::vector<std::uint8_t> file = FileOf({invert0, badLayer, badChannel, noOperation, badBlock, invert1, brightness1});
    file.insert(file.end(), invert0.begin(), invert0.end());  // past the counted records
    Engine load;
    ASSERT_TRUE(LoadTextureBytes(load, file).ok);
    ASSERT_EQ(load.pixels(0)[0], 0xFFFFFFu);
    ASSERT_NE(load.pixels(1)[0], 0xFFFFFFu);
    ASSERT_NE(load.pixels(1)[0], 0u);
    for (const int side : {256, 512}) {
        const std::optional<LayersAt> at = ReplayTextureAt(file, side);
        ASSERT_TRUE(at) << side;
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_TRUE(std::all_of(at->pixels(layer), at->pixels(layer) + at->count(),
                                    [&](std::uint32_t p) { return p == load.pixels(layer)[0]; }))
                << "layer " << layer << " at " << side;
    }
    const std::optional<LayersAt> none = ReplayTextureAt(FileOf({}), 1024);
    ASSERT_TRUE(none) << "a count of 0 is a texture, black";
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_TRUE(std::all_of(none->pixels(layer), none->pixels(layer) + none->count(),
                                [](std::uint32_t p) { return p == 0; }));
}

// Every operation that works pixel by pixel, on layers of unrelated pixels
// at N, against the definition: the same 256 operation on a copy of each
// chunk. A chunk missed, taken twice, or taken from the wrong place in one
// of the four layers shows.
TEST(ReplayAt, PixelByPixelOperationsTakeEveryChunk)
{
    RandomRecords random(2207);
    for (const int side : {512, 1024}) {
        const int trials = side == 512 ? 3 : 1;
        for (const OperationRow& row : Operations()) {
            if (!WorksPixelByPixel(row))
                continue;
            for (int trial = 0; trial < trials; ++trial) {
                const FilterRecord record = random.HeaderOf(random.runnableRecordOf(row));
                LayersAt fast(side);
                FillRandom(fast, unsigned(side + trial));
                LayersAt plain = fast;
                const std::unique_ptr<Engine> chunks = Engine::Over({fast.pixels(0), fast.pixels(1), fast.pixels(2), fast.pixels(3)});
                RunRowAt(fast, *chunks, row, record, nullptr);
                PerPixelAt(plain, [&](Engine& e) { row.run(e, record, nullptr); });
                EXPECT_EQ(Difference(fast, plain), "") << row.name << " at " << side << " record "
                                                      << ::testing::PrintToString(record);
            }
        }
    }
}

// Whole files of random pixel-by-pixel records, some of them records a load
// skips, through the replay at N and through the reference renderer.
TEST(ReplayAt, FilesOfPixelByPixelRecordsAreTheReferenceRender)
{
    RandomRecords random(2213);
    std::vector<const OperationRow*> rows;
    for (const OperationRow& row : Operations())
        if (WorksPixelByPixel(row))
            rows.push_back(&row);
    for (const int side : {512, 1024})
        for (int file = 0; file < 3; ++file) {
            std::vector<std::vector<std::uint8_t>> records;
            for (int i = 0; i < 40; ++i)
                records.push_back(random.recordOf(*rows[random.next(unsigned(rows.size()))]));
            const std::vector<std::uint8_t> bytes = FileOf(records);
            const std::optional<LayersAt> fast = ReplayTextureAt(bytes, side);
            const std::optional<LayersAt> plain = RenderTextureAt(bytes, side);
            ASSERT_TRUE(fast && plain);
            EXPECT_EQ(Difference(*fast, *plain), "") << "file " << file << " at " << side;
        }
}

// Chunk by chunk an operation that reads its neighbours would read them
// inside its chunk only, and one whose lattices and distances are in texels
// would draw at 256 texels to the chunk: either is a different texture.
TEST(ReplayAt, EveryOperationThatReadsOtherPixelsHasItsKernel)
{
    for (const OperationRow& row : Operations())
        EXPECT_EQ(row.runAt != nullptr, HasSpatialDefinition(row.opcode)) << row.name;
}

void ExpectReference(const std::vector<std::uint8_t>& file, int side, const std::string& what)
{
    const std::optional<LayersAt> fast = ReplayTextureAt(file, side);
    const std::optional<LayersAt> plain = RenderTextureAt(file, side);
    ASSERT_TRUE(plain) << what;
    ASSERT_TRUE(fast) << what;
    EXPECT_EQ(Difference(*fast, *plain), "") << what << " at " << side;
}

TEST(ReplayAt, ExamplesAndFixturesAt512AreTheReferenceRender)
{
    for (const auto& path : TextureFiles())
        ExpectReference(testing::FileBytes(path), 512, path.filename().string());
}

TEST(ReplayAt, RandomFilesOfEveryOperationAt512AreTheReferenceRender)
{
    const auto files = RandomFiles(12, 16);
    for (std::size_t f = 0; f < files.size(); ++f)
        ExpectReference(files[f], 512, "random file " + std::to_string(f));
}

}  // namespace
}  // namespace zirvane
