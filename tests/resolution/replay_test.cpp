// The engine's render at N (ReplayTextureAt, its kernels) against the
// reference renderer (the definitions) over whole files: the examples, both
// fixtures and random files that run every operation in many orders, so a
// kernel that leaves a layer, a channel or its scratch other than its
// definition does shows in some later record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/formats/texture_file.h"
#include "engine/replay/replay_at.h"
#include "tools/resolution/cases.h"
#include "tools/resolution/reference_render.h"

namespace zirvane {
namespace {

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Files()
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    const std::filesystem::path root = ZIRVANE_SOURCE_DIR;
    std::vector<std::filesystem::path> paths = {root / "tests/data/mixed_255.pxw", root / "tests/data/every_operation.pxw"};
    for (const auto& entry : std::filesystem::directory_iterator(root / "examples/textures"))
        if (entry.path().extension() == ".pxw")
            paths.push_back(entry.path());
    for (const auto& path : paths) {
        std::vector<std::uint8_t> bytes;
        if (ReadTextureFile(path.string(), bytes).ok)
            files.emplace_back(path.filename().string(), std::move(bytes));
    }
    std::mt19937 random(2212);
    for (int i = 0; i < 24; ++i)
        files.emplace_back("random " + std::to_string(i),
                           RandomTextureFile(random, i * 7, 8 + int(random() % 9), {true, i % 2 == 0}));
    return files;
}

TEST(ResolutionReplay, TheEnginesRenderAtNIsTheReferenceRender)
{
    const auto files = Files();
    ASSERT_GE(files.size(), 35u);
    const int side = 512;
    for (const auto& [name, bytes] : files) {
        const std::optional<LayersAt> fast = ReplayTextureAt(bytes, side), reference = RenderTextureAt(bytes, side);
        ASSERT_TRUE(fast && reference) << name;
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_TRUE(std::equal(fast->pixels(layer), fast->pixels(layer) + fast->count(), reference->pixels(layer)))
                << name << " at " << side << ", layer " << layer;
    }
}

}  // namespace
}  // namespace zirvane
