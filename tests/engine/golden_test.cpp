// Golden pixels: the fixtures hold every operation, and their layers must hash
// the same after any change made for speed. A change that moves a pixel on
// purpose remakes these numbers in the same commit, with the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "engine/core/layer_hash.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/replay_at.h"
#include "support/workers.h"

namespace zirvane {
namespace {

struct Golden {
    const char* file;
    std::array<std::uint64_t, kLayerCount> hashes;
};

class GoldenPixels : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenPixels, LayersHashAsRecorded)
{
    const Golden& golden = GetParam();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(std::string(ZIRVANE_SOURCE_DIR) + "/tests/data/" + golden.file, bytes, 1 << 20));
    // The same on the calling thread alone, with one worker and with as many as the cores allow.
    for (const int workers : testing::kWorkerSettings) {
        const testing::WorkerLimitFor limit(workers);
        Engine e;
        ASSERT_TRUE(LoadTextureBytes(e, bytes).ok);
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const std::uint64_t hash = LayerHash(e.pixels(layer));
            char text[32];
            std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(hash));
            EXPECT_EQ(hash, golden.hashes[layer]) << golden.file << " layer " << layer << " on " << workers
                                                  << " workers: " << text;
        }
        EXPECT_EQ(TextureFileBytes(e), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenPixels,
                         ::testing::Values(Golden{"every_operation.pxw", {0x3e6d2ccf2290f5faull, 0xdc268982b0445e86ull,
                                                                         0x97ba106ee37357fcull, 0xb748539f6571b25aull}},
                                           Golden{"mixed_255.pxw", {0xccb22a52e6722896ull, 0x96ddbbfa8670194eull,
                                                                   0xaefbf4572fbf9cb0ull, 0xeb5137e3117f6c0dull}}));


// The examples and both fixtures rendered at 1024 and 4096 (ReplayTextureAt),
// on the calling thread and on as many workers as the cores allow. The
// reference renderer (zirvane-render-at --hashes N) gives the same numbers,
// and zirvane-texture-hashes --side N prints them on other platforms.
struct GoldenAt {
    const char* path;  // from the source folder
    int side;
    std::array<std::uint64_t, kLayerCount> hashes;
};

// Named by its file and side in the test's output, not dumped as bytes.
void PrintTo(const GoldenAt& golden, std::ostream* out) { *out << golden.path << " at " << golden.side; }

const GoldenAt kGoldenAt[] = {
    GoldenAt{"tests/data/every_operation.pxw", 1024, {0xb3b0dcae7d196c76ull, 0x4c1600181f3204ecull,
                                                     0xb93034bf46f0ab1full, 0xaec81525a7b26f55ull}},
    GoldenAt{"tests/data/mixed_255.pxw", 1024, {0xb45dfb4e970a8831ull, 0xb565047678bc7225ull,
                                               0x6e6cddb33bf97c01ull, 0x1a4e8192b84f7326ull}},
    GoldenAt{"examples/textures/brick.pxw", 1024, {0x180a922a088a620bull, 0x64159cfa5b69165dull,
                                                  0x9bdaea8229e94f11ull, 0xfdf3482ef22bd45full}},
    GoldenAt{"examples/textures/clouds.pxw", 1024, {0x1690adea4db10040ull, 0xf8e3e56ce9222325ull,
                                                   0xf8e3e56ce9222325ull, 0xf8e3e56ce9222325ull}},
    GoldenAt{"examples/textures/envbump.pxw", 1024, {0xe6b4fd78e7fefa87ull, 0xe583c52be00c2525ull,
                                                    0x6b458ad467e9ff65ull, 0x72a2ec9f020fe8c2ull}},
    GoldenAt{"examples/textures/lava.pxw", 1024, {0x67fd18446b46c510ull, 0xe85c0277f59dfe4cull,
                                                 0x1c5d1bb15358b5a8ull, 0xf8e3e56ce9222325ull}},
    GoldenAt{"examples/textures/marble.pxw", 1024, {0xb0aeab13a1a1ffd8ull, 0xabc2819dd7d277b9ull,
                                                   0xf8e3e56ce9222325ull, 0xf8e3e56ce9222325ull}},
    GoldenAt{"examples/textures/psychedelic.pxw", 1024, {0xc5fadc84693a4b30ull, 0xf8e3e56ce9222325ull,
                                                        0xf8e3e56ce9222325ull, 0xf8e3e56ce9222325ull}},
    GoldenAt{"examples/textures/rust.pxw", 1024, {0x144fa254fa0f28e8ull, 0xd6dac897bb9b54efull,
                                                 0x0252d62ae01cd2a2ull, 0x89a26e4c2fb86b35ull}},
    GoldenAt{"examples/textures/stone.pxw", 1024, {0xc5b086aa89081141ull, 0x713375008100ef43ull,
                                                  0xdf453d9ff91cac40ull, 0xf8e3e56ce9222325ull}},
    GoldenAt{"examples/textures/wood.pxw", 1024, {0xf01739056542fba0ull, 0x42aaf37e607e5605ull,
                                                 0x83d3cf9c08e6bef9ull, 0xe5c19123029a4863ull}},
    GoldenAt{"tests/data/every_operation.pxw", 4096, {0x1078560b446b9cdeull, 0xc72446bf9ac45b73ull,
                                                     0x98adf9d4aaec1276ull, 0xa3c7b4f57ed976d5ull}},
    GoldenAt{"tests/data/mixed_255.pxw", 4096, {0x7453ae7fb25a9853ull, 0xbaddd9c5b6ddcbe7ull,
                                               0x838857f767caeab0ull, 0x5c1c72a31ded627eull}},
    GoldenAt{"examples/textures/brick.pxw", 4096, {0x75447b4af4083998ull, 0x0449fd975f01deb6ull,
                                                  0x2fcf88b839390160ull, 0xe2159018aa97eb1full}},
    GoldenAt{"examples/textures/clouds.pxw", 4096, {0x2d09f57e4f48246dull, 0x805f256ad4222325ull,
                                                   0x805f256ad4222325ull, 0x805f256ad4222325ull}},
    GoldenAt{"examples/textures/envbump.pxw", 4096, {0x1fda21be5ef8b0d4ull, 0x565b4b85c35a9125ull,
                                                    0x2431c135560a476dull, 0x8556045f211e886bull}},
    GoldenAt{"examples/textures/lava.pxw", 4096, {0x0957e6e069a308fbull, 0x885a814578d15377ull,
                                                 0xae90e274334edef9ull, 0x805f256ad4222325ull}},
    GoldenAt{"examples/textures/marble.pxw", 4096, {0x76155af8e11a60efull, 0x06db346fe98017e4ull,
                                                   0x805f256ad4222325ull, 0x805f256ad4222325ull}},
    GoldenAt{"examples/textures/psychedelic.pxw", 4096, {0xa5fba3cdeabaeffcull, 0x805f256ad4222325ull,
                                                        0x805f256ad4222325ull, 0x805f256ad4222325ull}},
    GoldenAt{"examples/textures/rust.pxw", 4096, {0x2e6dce5457146d70ull, 0x353e943611874007ull,
                                                 0x4a75af498a539997ull, 0xefd257ac57694c29ull}},
    GoldenAt{"examples/textures/stone.pxw", 4096, {0x567723461d13fec6ull, 0x01e68466d1dd7d8eull,
                                                  0x361c6b55f7dbfc60ull, 0x805f256ad4222325ull}},
    GoldenAt{"examples/textures/wood.pxw", 4096, {0xe7ab2d1c2a5a3ae2ull, 0x49888fd15bcc8555ull,
                                                 0x6fba665b86e2702full, 0x769f0964c7a0b19dull}},
};

class GoldenPixelsAt : public ::testing::TestWithParam<GoldenAt> {};

TEST_P(GoldenPixelsAt, LayersHashAsRecorded)
{
    const GoldenAt& golden = GetParam();
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(std::string(ZIRVANE_SOURCE_DIR) + "/" + golden.path, bytes, 1 << 20));
    for (const int workers : {0, 8}) {
        const testing::WorkerLimitFor limit(workers);
        const std::optional<LayersAt> layers = ReplayTextureAt(bytes, golden.side);
        ASSERT_TRUE(layers) << golden.path;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const std::uint64_t hash = LayerHash(layers->pixels(layer), layers->count());
            char text[32];
            std::snprintf(text, sizeof text, "0x%016llxull", static_cast<unsigned long long>(hash));
            EXPECT_EQ(hash, golden.hashes[layer]) << golden.path << " at " << golden.side << ", layer " << layer
                                                  << " on " << workers << " workers: " << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ExamplesAndFixtures, GoldenPixelsAt, ::testing::ValuesIn(kGoldenAt),
                         [](const ::testing::TestParamInfo<GoldenAt>& info) {
                             std::string name = info.param.path;
                             name = name.substr(name.find_last_of('/') + 1);
                             name = name.substr(0, name.find('.'));
                             return name + "_" + std::to_string(info.param.side);
                         });

}  // namespace
}  // namespace zirvane
