// The installed library's Texture: the same pixels as the engine, the window's
// messages for bad files, and loads on several threads at once.
#include <gtest/gtest.h>

#include <pthread.h>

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

// Everything the library does, on a thread whose stack is 64 KiB: a game's
// loader threads may be that small, and a layer is 256 KiB.
TEST(Library, EveryCallRunsOnAThreadWithASmallStack)
{
    const std::string path = std::string(ZIRVANE_SOURCE_DIR) + "/tests/data/every_operation.pxw";
    const auto file = testing::FileBytes(path);
    struct Results {
        const std::vector<std::uint8_t>* file;
        const std::string* path;
        Texture fromBytes, fromFile, copy, empty, missing;
        std::vector<std::uint8_t> targa, png;
    } results{&file, &path, {}, {}, {}, {}, {}, {}, {}};
    const auto run = [](void* argument) -> void* {
        auto& r = *static_cast<Results*>(argument);
        r.fromBytes = Texture::FromBytes(r.file->data(), r.file->size());
        r.fromFile = Texture::FromFile(*r.path);
        r.copy = r.fromFile;
        r.missing = Texture::FromFile(*r.path + ".missing");
        for (int layer = 0; layer < Texture::kLayers; ++layer)
            if (r.copy.layer(layer) && r.copy.ok() && r.copy.error().empty()) {
                r.targa = r.copy.targa(layer);
                r.png = r.copy.png(layer);
            }
        return nullptr;
    };
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 64 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &results), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
    ExpectEngineLayers(results.fromBytes, file);
    ExpectEngineLayers(results.fromFile, file);
    Engine engine;
    ASSERT_TRUE(LoadTextureBytes(engine, file).ok);
    EXPECT_EQ(results.targa, TargaBytes(engine.pixels(3)));
    EXPECT_EQ(results.png, PngBytes(engine.pixels(3)));
    EXPECT_FALSE(results.missing);
    EXPECT_FALSE(results.empty);
}

// A file that is no regular file is refused at once, never waited on.
TEST(Library, FromFileRefusesAFifoWithoutWaiting)
{
    const auto folder = testing::TestFolder();
    testing::MakeFifo(folder / "fifo.pxw");
    const Texture texture = Texture::FromFile((folder / "fifo.pxw").string());
    EXPECT_FALSE(texture);
    EXPECT_EQ(texture.error(), "File is not an PXW!");
}

}  // namespace
}  // namespace zirvane
