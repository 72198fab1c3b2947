// The installed library's Texture: the same pixels as the engine, the window's
// messages for bad files, and loads on several threads at once.
#include <gtest/gtest.h>

#include <thread>

#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "listing_support.h"
#include "zirvane/zirvane.h"

namespace zirvane {
namespace {

using testing::Built;

std::vector<std::uint8_t> SomeTexture(int n)
{
    return Built("plasma layer=0 channel=G xsines=" + std::to_string(n) + " ysines=3\n"
                 "copy layer=1 channel=R datalayer=0 datachannel=G\n"
                 "invert layer=" + std::to_string(n % 4) + "\n"
                 "mix layer=3 layer2=1 amount=90\n");
}

void ExpectEngineLayers(const Texture& texture, const std::vector<std::uint8_t>& file)
{
    ASSERT_TRUE(texture.ok()) << texture.error();
    EXPECT_TRUE(texture.error().empty());
    Engine engine;
    ASSERT_TRUE(LoadTextureBytes(engine, file).ok);
    for (int layer = 0; layer < Texture::kLayers; ++layer) {
        const Layer& expected = engine.pixels(layer);
        ASSERT_NE(texture.layer(layer), nullptr);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), texture.layer(layer))) << layer;
        EXPECT_EQ(texture.targa(layer), TargaBytes(expected)) << layer;
        EXPECT_EQ(texture.png(layer), PngBytes(expected)) << layer;
    }
}

TEST(Library, TextureHoldsTheLayersTheEngineRebuilds)
{
    const auto file = SomeTexture(5);
    const Texture texture = Texture::FromBytes(file.data(), file.size());
    ExpectEngineLayers(texture, file);
    const Texture copy = texture;
    ExpectEngineLayers(copy, file);
    EXPECT_NE(copy.layer(0), texture.layer(0));

    const std::string path = testing::TempPath("library.pxw");
    testing::WriteFile(path, file);
    ExpectEngineLayers(Texture::FromFile(path), file);
    EXPECT_EQ(texture.layer(-1), nullptr);
    EXPECT_EQ(texture.layer(4), nullptr);
    EXPECT_TRUE(texture.targa(4).empty());
}

TEST(Library, BadFilesGiveNoPixelsAndTheWindowsMessage)
{
    const std::vector<std::uint8_t> notPxw{'P', 'X', 'Q', 1}, empty{'P', 'X', 'W', 0},
        cut{'P', 'X', 'W', 1, OpcodeByte(Opcode::Clear)};
    struct Case { Texture texture; const char* error; };
    const Case cases[] = {
        {Texture(), "No texture file was loaded."},
        {Texture::FromBytes(notPxw.data(), notPxw.size()), "File is not an PXW!"},
        {Texture::FromBytes(nullptr, 5), "File is not an PXW!"},
        {Texture::FromBytes(nullptr, 0), "File is not an PXW!"},
        {Texture::FromBytes(empty.data(), empty.size()), "Texture has 0 filters!"},
        {Texture::FromBytes(cut.data(), cut.size()), "File is damaged: it ends before its last filter!"},
        {Texture::FromFile(testing::TempPath("no such texture.pxw")), "File is not an PXW!"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.texture) << c.error;
        EXPECT_EQ(c.texture.error(), c.error);
        EXPECT_EQ(c.texture.layer(0), nullptr) << c.error;
        EXPECT_TRUE(c.texture.png(0).empty()) << c.error;
    }
}

TEST(Library, TexturesLoadOnSeveralThreadsAtOnce)
{
    constexpr int kThreads = 6;
    std::vector<std::vector<std::uint8_t>> files;
    for (int n = 0; n < kThreads; ++n)
        files.push_back(SomeTexture(n + 1));
    std::vector<Texture> textures(kThreads);
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n)
        threads.emplace_back([&, n] { textures[n] = Texture::FromBytes(files[n].data(), files[n].size()); });
    for (std::thread& thread : threads)
        thread.join();
    for (int n = 0; n < kThreads; ++n)
        ExpectEngineLayers(textures[n], files[n]);
}

}  // namespace
}  // namespace zirvane
