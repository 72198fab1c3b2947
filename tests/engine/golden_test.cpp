// Golden pixels: the fixtures hold every operation, and their layers must hash
// the same after any change made for speed. A change that moves a pixel on
// purpose remakes these numbers in the same commit, with the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/layer_hash.h"
#include "engine/formats/texture_file.h"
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

}  // namespace
}  // namespace zirvane
