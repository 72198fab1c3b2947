// The library's Texture: the same pixels as the engine, the window's messages
// and the error codes for bad files, loads on several threads at once, and
// the setting of the threads beside the calling one.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "engine/core/workers.h"
#include "engine/formats/channel_pack.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "engine/library/error_codes.h"
#include "engine/replay/replay_at.h"
#include "engine/listing_support.h"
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

// Loads the file as a user who is not its owner: the test runs as root, whom
// no permission bits stop, in a child that takes the unprivileged user's id.
ErrorCode LoadedByAnotherUser(const std::string& path)
{
    if (::geteuid() != 0)
        return Texture::FromFile(path).errorCode();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool unprivileged = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(unprivileged ? int(Texture::FromFile(path).errorCode()) : 99);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? ErrorCode(WEXITSTATUS(status)) : ErrorCode(99);
}

TEST(Library, BadFilesGiveNoPixelsTheWindowsMessageAndTheCodeOfTheCause)
{
    const std::vector<std::uint8_t> notPxw{'P', 'X', 'Q', 1}, empty{'P', 'X', 'W', 0},
        cut{'P', 'X', 'W', 1, OpcodeByte(Opcode::Clear)};
    std::vector<std::uint8_t> tooLong(kLongestTextureFile + 1);
    std::copy(empty.begin(), empty.end(), tooLong.begin());
    const auto folder = testing::TestFolder();
    const auto file = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        testing::WriteFile((folder / name).string(), bytes);
        return (folder / name).string();
    };
    const std::string fifo = (folder / "fifo.pxw").string();
    testing::MakeFifo(fifo);

    struct Case { Texture texture; const char* error; ErrorCode code; };
    const Case cases[] = {
        {Texture(), "No texture file was loaded.", ErrorCode::NotATexture},
        {Texture::FromBytes(notPxw.data(), notPxw.size()), "File is not an PXW!", ErrorCode::NotATexture},
        {Texture::FromBytes(nullptr, 5), "File is not an PXW!", ErrorCode::BadArgument},
        {Texture::FromBytes(nullptr, 0), "File is not an PXW!", ErrorCode::NotATexture},
        {Texture::FromBytes(empty.data(), empty.size()), "Texture has 0 filters!", ErrorCode::NoFilters},
        {Texture::FromBytes(cut.data(), cut.size()), "File is damaged: it ends before its last filter!",
         ErrorCode::Damaged},
        {Texture::FromBytes(tooLong.data(), tooLong.size()), kTooLong, ErrorCode::TooLong},
        {Texture::FromFile(testing::TempPath("no such texture.pxw")), "File is not an PXW!", ErrorCode::NoSuchFile},
        {Texture::FromFile(file("plain", notPxw) + "/inside.pxw"), "File is not an PXW!", ErrorCode::NoSuchFile},
        {Texture::FromFile(folder.string()), "File is not an PXW!", ErrorCode::NotAFile},
        {Texture::FromFile(fifo), "File is not an PXW!", ErrorCode::NotAFile},
        {Texture::FromFile("/dev/null"), "File is not an PXW!", ErrorCode::NotAFile},
        {Texture::FromFile(file("not.pxw", notPxw)), "File is not an PXW!", ErrorCode::NotATexture},
        {Texture::FromFile(file("empty.pxw", empty)), "Texture has 0 filters!", ErrorCode::NoFilters},
        {Texture::FromFile(file("cut.pxw", cut)), kDamaged, ErrorCode::Damaged},
        {Texture::FromFile(file("long.pxw", tooLong)), kTooLong, ErrorCode::TooLong},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.texture) << c.error;
        EXPECT_EQ(c.texture.error(), c.error);
        EXPECT_EQ(c.texture.errorCode(), c.code) << c.error << ": " << ErrorMessage(c.code);
        EXPECT_EQ(c.texture.layer(0), nullptr) << c.error;
        EXPECT_TRUE(c.texture.png(0).empty()) << c.error;
    }

    const std::string locked = file("locked.pxw", SomeTexture(2));
    EXPECT_EQ(LoadedByAnotherUser(locked), ErrorCode::None);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(LoadedByAnotherUser(locked), ErrorCode::PermissionDenied);
}

// A texture at a larger side holds the replay at that side, from bytes and
// from a file, and keeps it when copied; one whose operations cannot run
// there yet says which.
TEST(Library, TexturesAtEverySideHoldTheReplayAtThatSide)
{
    const std::vector<std::uint8_t> flat = Built("colorize layer=0 channel=R rmin=200 rmax=0 gmin=30 gmax=0 bmin=90 bmax=0\n"
                                                 "copy layer=1 channel=G datalayer=0 datachannel=R\n"
                                                 "invert layer=2\n");
    const std::string path = testing::TempPath("sides.pxw");
    for (const auto& file : {flat, SomeTexture(3)}) {
        testing::WriteFile(path, file);
        for (const int side : {256, 512, 1024}) {
            SCOPED_TRACE(side);
            const std::optional<LayersAt> expected = ReplayTextureAt(file, side);
            const Texture fromBytes = Texture::FromBytes(file.data(), file.size(), side);
            const Texture copy = fromBytes;
            for (const Texture* texture : {&fromBytes, &copy}) {
                ASSERT_TRUE(*texture) << texture->error();
                ASSERT_TRUE(expected);
                EXPECT_EQ(texture->side(), side);
                for (int layer = 0; layer < Texture::kLayers; ++layer)
                    EXPECT_TRUE(std::equal(expected->pixels(layer), expected->pixels(layer) + expected->count(),
                                           texture->layer(layer)))
                        << layer;
                EXPECT_EQ(texture->layer(4), nullptr);
            }
            const Texture fromFile = Texture::FromFile(path, side);
            ASSERT_TRUE(fromFile) << fromFile.error();
            EXPECT_TRUE(std::equal(fromBytes.layer(3), fromBytes.layer(3) + expected->count(), fromFile.layer(3)));
        }
    }
    EXPECT_EQ(Texture().side(), 0);
    EXPECT_EQ(Texture::FromBytes(flat.data(), flat.size()).side(), 256);
}

// A side that is none of the five is refused with a message naming them;
// a bad file at a larger side gives the message and code it gives at 256.
TEST(Library, OtherSidesAndBadFilesAtAnySideAreRefused)
{
    const std::vector<std::uint8_t> file = SomeTexture(4);
    const std::string path = testing::TempPath("refused sides.pxw");
    testing::WriteFile(path, file);
    for (const int side : {0, -256, 1, 128, 255, 257, 768, 1000, 8192, 65536}) {
        for (const Texture& texture : {Texture::FromBytes(file.data(), file.size(), side), Texture::FromFile(path, side)}) {
            EXPECT_FALSE(texture) << side;
            EXPECT_EQ(texture.errorCode(), ErrorCode::BadArgument) << side;
            EXPECT_EQ(texture.error(), "A texture's side is 256, 512, 1024, 2048 or 4096 pixels, not " +
                                           std::to_string(side) + ".");
            EXPECT_EQ(texture.side(), 0);
        }
    }
    const std::vector<std::uint8_t> notPxw{'P', 'X', 'Q', 1}, empty{'P', 'X', 'W', 0},
        cut{'P', 'X', 'W', 1, OpcodeByte(Opcode::Clear)};
    std::vector<std::uint8_t> tooLong(kLongestTextureFile + 1);
    std::copy(empty.begin(), empty.end(), tooLong.begin());
    const std::string missing = testing::TempPath("no such texture at 512.pxw");
    struct Case {
        const char* what;
        std::function<Texture(int side)> load;
    };
    const Case cases[] = {
        {"no PXW", [&](int side) { return Texture::FromBytes(notPxw.data(), notPxw.size(), side); }},
        {"null data", [&](int side) { return Texture::FromBytes(nullptr, 5, side); }},
        {"no bytes", [&](int side) { return Texture::FromBytes(nullptr, 0, side); }},
        {"no filters", [&](int side) { return Texture::FromBytes(empty.data(), empty.size(), side); }},
        {"cut short", [&](int side) { return Texture::FromBytes(cut.data(), cut.size(), side); }},
        {"too long", [&](int side) { return Texture::FromBytes(tooLong.data(), tooLong.size(), side); }},
        {"missing file", [&](int side) { return Texture::FromFile(missing, side); }},
        {"folder", [&](int side) { return Texture::FromFile(testing::TestFolder().string(), side); }},
    };
    for (const Case& c : cases) {
        const Texture at256 = c.load(256);
        ASSERT_FALSE(at256) << c.what;
        for (const int side : {512, 4096}) {
            const Texture at = c.load(side);
            EXPECT_FALSE(at) << c.what << " at " << side;
            EXPECT_EQ(at.error(), at256.error()) << c.what << " at " << side;
            EXPECT_EQ(at.errorCode(), at256.errorCode()) << c.what << " at " << side;
        }
    }
}

TEST(Library, TheCodeOfAReportIsItsReasonElseItsText)
{
    struct Case { FileReport report; ErrorCode code; };
    const Case cases[] = {
        {FileReport::Fine(), ErrorCode::None},
        {FileReport::Problem(kNotPxw, kFileError, kNoSuchFile), ErrorCode::NoSuchFile},
        {FileReport::Problem(kNotPxw, kFileError, kIsAFolder), ErrorCode::NotAFile},
        {FileReport::Problem(kNotPxw, kFileError, kNotARegularFile), ErrorCode::NotAFile},
        {FileReport::Problem(kNotPxw, kFileError, kPermissionDenied), ErrorCode::PermissionDenied},
        {FileReport::Problem(kNotPxw, kFileError, "Input/output error"), ErrorCode::NotATexture},
        {FileReport::Problem(kNotPxw, kFileError), ErrorCode::NotATexture},
        {FileReport::Problem(kDamaged, kFileError), ErrorCode::Damaged},
        {FileReport::Problem(kTooLong, kFileError), ErrorCode::TooLong},
        {FileReport::Problem(kNoFilters, kError), ErrorCode::NoFilters},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadErrorCode(c.report), c.code) << c.report.text << " / " << c.report.reason;
    EXPECT_EQ(SaveErrorCode(FileReport::Fine()), ErrorCode::None);
    EXPECT_EQ(SaveErrorCode(FileReport::Problem(kCreationFailed, kFileError)), ErrorCode::WriteFailed);
}

TEST(Library, EveryCodeHasItsOwnMessageAndTheNumbersStayFixed)
{
    // Scripts hold these numbers; a new code is only ever added at the end.
    const std::pair<ErrorCode, int> fixed[] = {
        {ErrorCode::None, 0},        {ErrorCode::NoSuchFile, 1},  {ErrorCode::NotAFile, 2},
        {ErrorCode::PermissionDenied, 3}, {ErrorCode::NotATexture, 4}, {ErrorCode::Damaged, 5},
        {ErrorCode::TooLong, 6},     {ErrorCode::NoFilters, 7},   {ErrorCode::BadArgument, 8},
        {ErrorCode::WriteFailed, 9}, {ErrorCode::OutOfMemory, 10},
    };
    std::set<std::string> messages;
    for (const auto& [code, number] : fixed) {
        EXPECT_EQ(int(code), number);
        ASSERT_NE(ErrorMessage(code), nullptr);
        EXPECT_TRUE(messages.insert(ErrorMessage(code)).second) << ErrorMessage(code);
    }
    EXPECT_STREQ(ErrorMessage(ErrorCode(11)), "Unknown error code");
    EXPECT_STREQ(ErrorMessage(ErrorCode(-1)), "Unknown error code");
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

TEST(Library, WorkerThreadsBoundTheEngineAndLeaveThePixels)
{
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(std::string(ZIRVANE_SOURCE_DIR) + "/tests/data/mixed_255.pxw", file, 1 << 20));
    for (const int n : {0, 2, -1}) {
        SetWorkerThreads(n);
        EXPECT_EQ(WorkerLimit(), n);
        EXPECT_LE(WorkerCount(), n < 0 ? kMostWorkers : n);
        ExpectEngineLayers(Texture::FromBytes(file.data(), file.size()), file);
    }
}

// Every PNG the library makes follows the one setting; the engine's writers
// with the same settings give the same bytes.
TEST(Library, PngCompressionSettingReachesEveryPng)
{
    const auto file = SomeTexture(3);
    const Texture texture = Texture::FromBytes(file.data(), file.size());
    ASSERT_TRUE(texture.ok());
    Engine engine;
    ASSERT_TRUE(LoadTextureBytes(engine, file).ok);
    const Layer& layer = engine.pixels(1);
    for (const auto& [compression, settings] : {std::pair{PngCompression::Best, PngSettings::Best()},
                                                std::pair{PngCompression::Fast, PngSettings::Fast()}}) {
        SetPngCompression(compression);
        EXPECT_EQ(texture.png(1), PngBytes(layer, settings));
        const auto grey = ChannelBytes(layer, PixelChannel::Green);
        EXPECT_EQ(texture.png(1, Channel::Green), PngGreyBytes(grey.data(), kSide, kSide, settings));
        EXPECT_EQ(texture.normalMap(1, {Channel::Luma, 4, false, NormalMapFormat::Png16}),
                  NormalMapPng16Bytes(layer, {HeightSource::Luma, 4, false}, settings));
    }
    EXPECT_NE(PngBytes(layer, PngSettings::Best()), PngBytes(layer, PngSettings::Fast()));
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
        std::vector<std::uint8_t> targa, png, dds, normals, packed;
    } results{&file, &path, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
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
        r.dds = r.copy.dds(2, {DdsFormat::Bc3, true, ChannelSource{1, Channel::Luma}});
        r.normals = r.copy.normalMap(1, {Channel::Luma, 4, false, NormalMapFormat::Png16});
        r.packed = r.copy.png(PackSpec{{0, Channel::Red}, {1, Channel::Green}, {2, Channel::Luma}, ChannelSource{}});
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
    const Texture& texture = results.fromBytes;
    EXPECT_EQ(results.dds, texture.dds(2, {DdsFormat::Bc3, true, ChannelSource{1, Channel::Luma}}));
    EXPECT_EQ(results.normals, texture.normalMap(1, {Channel::Luma, 4, false, NormalMapFormat::Png16}));
    EXPECT_FALSE(results.packed.empty());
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
