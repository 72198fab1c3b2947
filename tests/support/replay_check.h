// The check every family's tests make: a texture saved from a live session
// and loaded into a fresh engine gives the same layers, list and seed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/formats/texture_file.h"

namespace zirvane {

inline void ExpectReplayEqualsLive(const Engine& live, const std::string& label = "")
{
    SCOPED_TRACE(label);
    const std::vector<std::uint8_t> file = TextureFileBytes(live);
    Engine loaded;
    const FileReport report = LoadTextureBytes(loaded, file);
    ASSERT_TRUE(report.ok) << report.text;
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_EQ(loaded.pixels(layer), live.pixels(layer)) << "layer " << layer;
    EXPECT_EQ(loaded.FilterCount, live.FilterCount);
    EXPECT_EQ(TextureFileBytes(loaded), file);
    EXPECT_EQ(loaded.GlobalSeed, live.GlobalSeed);
    EXPECT_EQ(loaded.PictureColour0, live.PictureColour0);
    EXPECT_EQ(loaded.PictureColour1, live.PictureColour1);
}

}  // namespace zirvane
