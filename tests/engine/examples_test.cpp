// The example textures and their gallery: every listing still builds to its
// committed texture file, every file still renders to its committed image and
// normal map pixel for pixel, and the README lists each with its size. An
// engine change that moves one pixel of an example fails here; run
// tools/make-gallery when the change is meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/formats/listing.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/texture_file.h"
#include "listing_support.h"

namespace zirvane {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(ZIRVANE_SOURCE_DIR) / "examples";

std::vector<std::string> ExampleNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kExamples / "textures"))
        if (entry.path().extension() == ".pxt")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Where two images first differ, and in how many pixels.
void ExpectSamePixels(const std::uint32_t* rendered, const fs::path& image)
{
    std::vector<std::uint32_t> committed;
    int width = 0, height = 0;
    ASSERT_TRUE(DecodePng(testing::FileBytes(image), committed, width, height)) << image;
    ASSERT_EQ(width, kSide) << image;
    ASSERT_EQ(height, kSide) << image;
    int differing = 0, first = -1;
    for (int i = 0; i < kPixels; ++i)
        if (rendered[i] != committed[i]) {
            ++differing;
            if (first < 0)
                first = i;
        }
    EXPECT_EQ(differing, 0) << image << ": first at (" << first % kSide << ", " << first / kSide << ")";
}

std::unique_ptr<Engine> Loaded(const std::string& name)
{
    auto engine = std::make_unique<Engine>();
    const FileReport report = LoadTextureFile(*engine, (kExamples / "textures" / (name + ".pxw")).string());
    EXPECT_TRUE(report.ok) << name << ": " << report.text;
    return engine;
}

TEST(Examples, ThereAreEnoughToShowTheRange) { EXPECT_GE(ExampleNames().size(), 8u); }

TEST(Examples, ListingsBuildToTheCommittedFiles)
{
    for (const std::string& name : ExampleNames()) {
        const fs::path listing = kExamples / "textures" / (name + ".pxt");
        EXPECT_EQ(testing::Built(testing::FileText(listing), listing.parent_path().string()),
                  testing::FileBytes(kExamples / "textures" / (name + ".pxw")))
            << name;
    }
}

TEST(Examples, FilesRenderToTheirGalleryImages)
{
    for (const std::string& name : ExampleNames()) {
        const auto engine = Loaded(name);
        ExpectSamePixels(engine->pixels(0).data(), kExamples / "gallery" / (name + ".png"));
    }
}

TEST(Examples, NormalMapsMatchTheirGalleryImages)
{
    std::istringstream settings(testing::FileText(kExamples / "gallery" / "normal-maps.txt"));
    int maps = 0;
    for (std::string line; std::getline(settings, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, channel;
        int layer = 0;
        NormalMapSettings setting;
        ASSERT_TRUE(fields >> name >> layer >> channel >> setting.strength) << line;
        ASSERT_TRUE(ParseHeightSource(channel)) << line;
        setting.source = *ParseHeightSource(channel);
        const auto engine = Loaded(name);
        const auto normals = std::make_unique<Layer>(NormalMap(engine->pixels(layer), setting));
        ExpectSamePixels(normals->data(), kExamples / "gallery" / (name + "_normal.png"));
        ++maps;
    }
    EXPECT_GT(maps, 0);
}

TEST(Examples, ReadmeShowsEveryExampleWithItsSize)
{
    const std::string readme = testing::FileText(fs::path(ZIRVANE_SOURCE_DIR) / "README.md");
    for (const std::string& name : ExampleNames()) {
        const auto size = fs::file_size(kExamples / "textures" / (name + ".pxw"));
        const std::string row = "(examples/textures/" + name + ".pxt)) | " + std::to_string(size) + " |";
        EXPECT_NE(readme.find("![" + name + "](examples/gallery/" + name + ".png)"), std::string::npos) << name;
        EXPECT_NE(readme.find(row), std::string::npos) << row;
    }
}

}  // namespace
}  // namespace zirvane
