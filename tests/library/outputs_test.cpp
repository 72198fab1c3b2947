// The library's outputs, C++ and C: each is the bytes the engine's writer makes
// of the layers it names, every argument out of range is refused with
// BadArgument before a writer runs, and running out of memory gives
// OutOfMemory instead of an exception.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/formats/channel_pack.h"
#include "engine/formats/dds.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/replay_at.h"
#include "engine/listing_support.h"
#include "zirvane/zirvane.h"
#include "zirvane/zirvane_c.h"

// Allocations of at least this many bytes fail while it is not 0; the library
// is linked into this program, so its allocations come here too.
static std::atomic<std::size_t> failFrom{0};

// Every form of new and delete comes here, so that none mixes with another
// allocator's (the address sanitizer tells them apart).
static void* Allocate(std::size_t size) noexcept
{
    const std::size_t limit = failFrom.load();
    return limit != 0 && size >= limit ? nullptr : std::malloc(size ? size : 1);
}
static void* AllocateOrThrow(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace zirvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Four layers that differ in every channel, so a wrong layer or channel shows.
const std::vector<std::uint8_t>& TextureFile()
{
    static const auto file = testing::Built(
        "plasma layer=0 channel=R xsines=3 ysines=2\n"
        "plasma layer=0 channel=G xsines=1 ysines=4\n"
        "plasma layer=0 channel=B xsines=5 ysines=1\n"
        "copy layer=1 channel=R datalayer=0 datachannel=B\n"
        "plasma layer=1 channel=G xsines=2 ysines=2\n"
        "copy layer=2 channel=B datalayer=0 datachannel=R\n"
        "plasma layer=2 channel=R xsines=6 ysines=3\n"
        "mix layer=3 layer2=1 amount=90\n"
        "invert layer=3\n");
    return file;
}

struct Loaded {
    Texture texture = Texture::FromBytes(TextureFile().data(), TextureFile().size());
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    Loaded() { EXPECT_TRUE(LoadTextureBytes(*engine, TextureFile()).ok); }
    const Layer& pixels(int layer) const { return engine->pixels(layer); }
};

const Loaded& Fixture()
{
    static const Loaded loaded;
    return loaded;
}

struct OutputCase {
    const char* name;
    std::function<Bytes(const Texture&, ErrorCode*)> library;
    std::function<Bytes(const LayerViews&)> engine;
};

std::vector<OutputCase> OutputCases()
{
    using PC = PixelChannel;
    const auto packed = [](const LayerViews& e, ChannelPacking packing) { return PackChannels(e, packing); };
    const auto of = [](int layer, PC red, std::optional<LayerChannel> alpha = std::nullopt) {
        return ChannelPacking{{layer, red}, {layer, PC::Green}, {layer, PC::Blue}, alpha};
    };
    const PackSpec request{{1, Channel::Luma}, {2, Channel::Green}, {0, Channel::Blue}, std::nullopt};
    const ChannelPacking packing{{1, PC::Luma}, {2, PC::Green}, {0, PC::Blue}, std::nullopt};
    PackSpec withAlpha = request;
    withAlpha.alpha = ChannelSource{3, Channel::Red};
    ChannelPacking packingWithAlpha = packing;
    packingWithAlpha.alpha = LayerChannel{3, PC::Red};
    const NormalMapOptions strong{Channel::Green, 9.5, true, NormalMapFormat::Png8};
    const NormalMapSettings strongSettings{PC::Green, 9.5, true};

    return {
        {"rgba8 of layer 2", [](const Texture& t, ErrorCode* c) { return t.rgba8(2, c); },
         [](const LayerViews& e) { return RgbaOfLayer(e[2]).bytes; }},
        {"targa of layer 1", [](const Texture& t, ErrorCode* c) { return t.targa(1, c); },
         [](const LayerViews& e) { return TargaBytes(e[1]); }},
        {"png of layer 3", [](const Texture& t, ErrorCode* c) { return t.png(3, c); },
         [](const LayerViews& e) { return PngBytes(e[3]); }},
        {"grey png of layer 1's green", [](const Texture& t, ErrorCode* c) { return t.png(1, Channel::Green, c); },
         [](const LayerViews& e) { return PngGreyBytes(ChannelBytes(e[1], PC::Green).data(), e[0].side, e[0].side); }},
        {"grey png of layer 2's luma", [](const Texture& t, ErrorCode* c) { return t.png(2, Channel::Luma, c); },
         [](const LayerViews& e) { return PngGreyBytes(ChannelBytes(e[2], PC::Luma).data(), e[0].side, e[0].side); }},
        {"bc1 of layer 1", [](const Texture& t, ErrorCode* c) { return t.dds(1, {}, c); },
         [](const LayerViews& e) { return DdsBytes(RgbaOfLayer(e[1]), DdsEncoding::Bc1, false); }},
        {"srgb bc1 of layer 0", [](const Texture& t, ErrorCode* c) { return t.dds(0, {DdsFormat::Bc1, true}, c); },
         [](const LayerViews& e) { return DdsBytes(RgbaOfLayer(e[0]), DdsEncoding::Bc1, true); }},
        {"bc3 of layer 0, alpha from layer 3's luma",
         [](const Texture& t, ErrorCode* c) {
             return t.dds(0, {DdsFormat::Bc3, false, ChannelSource{3, Channel::Luma}}, c);
         },
         [=](const LayerViews& e) {
             return DdsBytes(packed(e, of(0, PC::Red, LayerChannel{3, PC::Luma})), DdsEncoding::Bc3, false);
         }},
        {"srgb bc3 of layer 2 without alpha", [](const Texture& t, ErrorCode* c) {
             return t.dds(2, {DdsFormat::Bc3, true}, c); },
         [](const LayerViews& e) { return DdsBytes(RgbaOfLayer(e[2]), DdsEncoding::Bc3, true); }},
        {"bc4 of layer 1's blue",
         [](const Texture& t, ErrorCode* c) { return t.dds(1, {DdsFormat::Bc4, false, {}, Channel::Blue}, c); },
         [=](const LayerViews& e) { return DdsBytes(packed(e, of(1, PC::Blue)), DdsEncoding::Bc4, false); }},
        {"bc4 of layer 3's luma",
         [](const Texture& t, ErrorCode* c) { return t.dds(3, {DdsFormat::Bc4, false, {}, Channel::Luma}, c); },
         [=](const LayerViews& e) { return DdsBytes(packed(e, of(3, PC::Luma)), DdsEncoding::Bc4, false); }},
        {"bc5 of layer 2", [](const Texture& t, ErrorCode* c) { return t.dds(2, {DdsFormat::Bc5}, c); },
         [](const LayerViews& e) { return DdsBytes(RgbaOfLayer(e[2]), DdsEncoding::Bc5, false); }},
        {"rgba8 dds of layer 1, alpha from layer 0's green",
         [](const Texture& t, ErrorCode* c) {
             return t.dds(1, {DdsFormat::Rgba8, false, ChannelSource{0, Channel::Green}}, c);
         },
         [=](const LayerViews& e) {
             return DdsBytes(packed(e, of(1, PC::Red, LayerChannel{0, PC::Green})), DdsEncoding::Rgba8, false);
         }},
        {"srgb rgba8 dds of layer 3", [](const Texture& t, ErrorCode* c) {
             return t.dds(3, {DdsFormat::Rgba8, true}, c); },
         [](const LayerViews& e) { return DdsBytes(RgbaOfLayer(e[3]), DdsEncoding::Rgba8, true); }},
        {"normal map of layer 0 by default", [](const Texture& t, ErrorCode* c) { return t.normalMap(0, {}, c); },
         [](const LayerViews& e) { return NormalMapBytes(e[0], {}, OutputFormat::Png); }},
        {"strong DirectX normal map of layer 1's green",
         [=](const Texture& t, ErrorCode* c) { return t.normalMap(1, strong, c); },
         [=](const LayerViews& e) { return NormalMapBytes(e[1], strongSettings, OutputFormat::Png); }},
        {"16-bit normal map",
         [=](const Texture& t, ErrorCode* c) {
             NormalMapOptions sixteen = strong;
             sixteen.format = NormalMapFormat::Png16;
             return t.normalMap(2, sixteen, c);
         },
         [=](const LayerViews& e) { return NormalMapPng16Bytes(e[2], strongSettings); }},
        {"bc5 normal map",
         [=](const Texture& t, ErrorCode* c) {
             NormalMapOptions bc5 = strong;
             bc5.format = NormalMapFormat::Bc5;
             return t.normalMap(3, bc5, c);
         },
         [=](const LayerViews& e) { return NormalMapDdsBytes(e[3], strongSettings); }},
        {"packed rgba", [=](const Texture& t, ErrorCode* c) { return t.pack(withAlpha, c); },
         [=](const LayerViews& e) { return packed(e, packingWithAlpha).bytes; }},
        {"packed without alpha", [=](const Texture& t, ErrorCode* c) { return t.pack(request, c); },
         [=](const LayerViews& e) { return packed(e, packing).bytes; }},
        {"packed rgb png", [=](const Texture& t, ErrorCode* c) { return t.png(request, c); },
         [=](const LayerViews& e) {
             const auto image = packed(e, packing);
             std::vector<std::uint32_t> rgb(e[0].count());
             for (std::size_t i = 0; i < rgb.size(); ++i)
                 rgb[i] = std::uint32_t(image.bytes[4 * i]) << 16 | std::uint32_t(image.bytes[4 * i + 1]) << 8 |
                          image.bytes[4 * i + 2];
             return PngBytes(rgb.data(), e[0].side, e[0].side);
         }},
        {"packed rgba png", [=](const Texture& t, ErrorCode* c) { return t.png(withAlpha, c); },
         [=](const LayerViews& e) { return PngRgbaBytes(packed(e, packingWithAlpha).bytes.data(), e[0].side, e[0].side); }},
        {"rgba png of one layer", [](const Texture& t, ErrorCode* c) {
             return t.png(PackSpec::OfLayer(2, ChannelSource{1, Channel::Red}), c); },
         [=](const LayerViews& e) {
             return PngRgbaBytes(packed(e, of(2, PC::Red, LayerChannel{1, PC::Red})).bytes.data(), e[0].side, e[0].side);
         }},
        {"packed 24-bit targa", [=](const Texture& t, ErrorCode* c) { return t.targa(request, c); },
         [=](const LayerViews& e) { return TargaBytes(packed(e, packing), false); }},
        {"packed 32-bit targa", [=](const Texture& t, ErrorCode* c) { return t.targa(withAlpha, c); },
         [=](const LayerViews& e) { return TargaBytes(packed(e, packingWithAlpha), true); }},
        {"packed bc1", [=](const Texture& t, ErrorCode* c) { return t.dds(request, DdsFormat::Bc1, false, c); },
         [=](const LayerViews& e) { return DdsBytes(packed(e, packing), DdsEncoding::Bc1, false); }},
        {"packed srgb bc3", [=](const Texture& t, ErrorCode* c) { return t.dds(withAlpha, DdsFormat::Bc3, true, c); },
         [=](const LayerViews& e) { return DdsBytes(packed(e, packingWithAlpha), DdsEncoding::Bc3, true); }},
        {"packed bc4 holds red", [=](const Texture& t, ErrorCode* c) { return t.dds(request, DdsFormat::Bc4, false, c); },
         [=](const LayerViews& e) { return DdsBytes(packed(e, packing), DdsEncoding::Bc4, false); }},
        {"packed bc5", [=](const Texture& t, ErrorCode* c) { return t.dds(request, DdsFormat::Bc5, false, c); },
         [=](const LayerViews& e) { return DdsBytes(packed(e, packing), DdsEncoding::Bc5, false); }},
        {"packed rgba8", [=](const Texture& t, ErrorCode* c) { return t.dds(withAlpha, DdsFormat::Rgba8, false, c); },
         [=](const LayerViews& e) { return DdsBytes(packed(e, packingWithAlpha), DdsEncoding::Rgba8, false); }},
    };
}

TEST(LibraryOutputs, EachIsTheEngineWritersBytesOfTheLayersItNames)
{
    const Loaded& loaded = Fixture();
    ASSERT_TRUE(loaded.texture) << loaded.texture.error();
    for (const OutputCase& c : OutputCases()) {
        ErrorCode code = ErrorCode::OutOfMemory;
        const Bytes bytes = c.library(loaded.texture, &code);
        EXPECT_EQ(code, ErrorCode::None) << c.name;
        EXPECT_FALSE(bytes.empty()) << c.name;
        EXPECT_TRUE(bytes == c.engine(ViewsOf(*loaded.engine))) << c.name;
        EXPECT_TRUE(c.library(loaded.texture, nullptr) == bytes) << c.name << ", without a code";
    }
    // The sizes a game allocates for: 256 x 256 x 4, and the window's Targa.
    EXPECT_EQ(loaded.texture.rgba8(0).size(), 262144u);
    EXPECT_EQ(loaded.texture.targa(0).size(), std::size_t(kTargaSize));
}

// At a larger side every output is the writer's bytes of the layers at that
// side, side x side pixels.
TEST(LibraryOutputs, AtEverySideEachIsTheWritersBytesOfTheLayersAtThatSide)
{
    for (const int side : {512, 1024}) {
        const Texture texture = Texture::FromBytes(TextureFile().data(), TextureFile().size(), side);
        ASSERT_TRUE(texture) << texture.error();
        ASSERT_EQ(texture.side(), side);
        const std::optional<LayersAt> layers = ReplayTextureAt(TextureFile(), side);
        ASSERT_TRUE(layers);
        EXPECT_NE(layers->pixels(0)[0], layers->pixels(1)[0]);
        if (side == 512)
            for (const OutputCase& c : OutputCases()) {
                ErrorCode code = ErrorCode::OutOfMemory;
                const Bytes bytes = c.library(texture, &code);
                EXPECT_EQ(code, ErrorCode::None) << c.name;
                EXPECT_TRUE(bytes == c.engine(ViewsOf(*layers))) << c.name;
            }
        const std::size_t pixels = std::size_t(side) * std::size_t(side);
        EXPECT_EQ(texture.rgba8(0).size(), 4 * pixels);
        EXPECT_EQ(texture.pack(PackSpec::OfLayer(1)).size(), 4 * pixels);
        EXPECT_EQ(texture.targa(0).size(), 18 + 3 * pixels);
        const Bytes targa = texture.targa(2);
        EXPECT_EQ(targa[12] | targa[13] << 8, side);
    }
}

TEST(LibraryOutputs, ATextureWithoutPixelsGivesNoOutput)
{
    const Texture empty;
    for (const OutputCase& c : OutputCases()) {
        ErrorCode code = ErrorCode::None;
        EXPECT_TRUE(c.library(empty, &code).empty()) << c.name;
        EXPECT_EQ(code, ErrorCode::BadArgument) << c.name;
    }
}

TEST(LibraryOutputs, ArgumentsOutOfRangeAreRefused)
{
    const Texture& texture = Fixture().texture;
    const Channel noChannel = Channel(4);
    const DdsFormat noFormat = DdsFormat(5);
    const double nan = std::numeric_limits<double>::quiet_NaN(), infinity = std::numeric_limits<double>::infinity();
    const auto normal = [&](int layer, Channel height, double strength, NormalMapFormat format) {
        return [=, &texture](ErrorCode* c) { return texture.normalMap(layer, {height, strength, false, format}, c); };
    };
    const auto requestOf = [](ChannelSource red, std::optional<ChannelSource> alpha = std::nullopt) {
        return PackSpec{red, {0, Channel::Green}, {0, Channel::Blue}, alpha};
    };
    struct Case { const char* name; std::function<Bytes(ErrorCode*)> call; };
    const Case cases[] = {
        {"rgba8 of layer -1", [&](ErrorCode* c) { return texture.rgba8(-1, c); }},
        {"rgba8 of layer 4", [&](ErrorCode* c) { return texture.rgba8(4, c); }},
        {"targa of layer 4", [&](ErrorCode* c) { return texture.targa(4, c); }},
        {"png of layer -1", [&](ErrorCode* c) { return texture.png(-1, c); }},
        {"grey png of layer 4", [&](ErrorCode* c) { return texture.png(4, Channel::Red, c); }},
        {"grey png of no channel", [&](ErrorCode* c) { return texture.png(0, noChannel, c); }},
        {"grey png of channel -1", [&](ErrorCode* c) { return texture.png(0, Channel(-1), c); }},
        {"dds of layer 4", [&](ErrorCode* c) { return texture.dds(4, {}, c); }},
        {"dds of no format", [&](ErrorCode* c) { return texture.dds(0, {noFormat}, c); }},
        {"dds of format -1", [&](ErrorCode* c) { return texture.dds(0, {DdsFormat(-1)}, c); }},
        {"srgb bc4", [&](ErrorCode* c) { return texture.dds(0, {DdsFormat::Bc4, true}, c); }},
        {"srgb bc5", [&](ErrorCode* c) { return texture.dds(0, {DdsFormat::Bc5, true}, c); }},
        {"bc1 with alpha", [&](ErrorCode* c) { return texture.dds(0, {DdsFormat::Bc1, false, ChannelSource{}}, c); }},
        {"bc4 with alpha", [&](ErrorCode* c) { return texture.dds(0, {DdsFormat::Bc4, false, ChannelSource{}}, c); }},
        {"bc5 with alpha", [&](ErrorCode* c) { return texture.dds(0, {DdsFormat::Bc5, false, ChannelSource{}}, c); }},
        {"bc3 alpha from layer 4",
         [&](ErrorCode* c) { return texture.dds(0, {DdsFormat::Bc3, false, ChannelSource{4, Channel::Red}}, c); }},
        {"rgba8 alpha from no channel",
         [&](ErrorCode* c) { return texture.dds(0, {DdsFormat::Rgba8, false, ChannelSource{0, noChannel}}, c); }},
        {"bc4 of no channel", [&](ErrorCode* c) { return texture.dds(0, {DdsFormat::Bc4, false, {}, noChannel}, c); }},
        {"normal map of layer 4", normal(4, Channel::Luma, 4, NormalMapFormat::Png8)},
        {"normal map of no channel", normal(0, noChannel, 4, NormalMapFormat::Png8)},
        {"normal map of strength -1", normal(0, Channel::Luma, -1, NormalMapFormat::Png8)},
        {"normal map of strength 10,000.5", normal(0, Channel::Luma, 10000.5, NormalMapFormat::Png16)},
        {"normal map of strength NaN", normal(0, Channel::Luma, nan, NormalMapFormat::Bc5)},
        {"normal map of strength infinity", normal(0, Channel::Luma, infinity, NormalMapFormat::Png8)},
        {"normal map of no format", normal(0, Channel::Luma, 4, NormalMapFormat(3))},
        {"pack red from layer 4", [&](ErrorCode* c) { return texture.pack(requestOf({4, Channel::Red}), c); }},
        {"pack red from layer -1", [&](ErrorCode* c) { return texture.pack(requestOf({-1, Channel::Red}), c); }},
        {"pack green from no channel",
         [&](ErrorCode* c) { return texture.pack({{}, {0, noChannel}, {0, Channel::Blue}, std::nullopt}, c); }},
        {"pack blue from layer 9",
         [&](ErrorCode* c) { return texture.pack({{}, {0, Channel::Green}, {9, Channel::Blue}, std::nullopt}, c); }},
        {"pack alpha from layer 4",
         [&](ErrorCode* c) { return texture.pack(requestOf({}, ChannelSource{4, Channel::Red}), c); }},
        {"packed png from layer 4", [&](ErrorCode* c) { return texture.png(requestOf({4, Channel::Red}), c); }},
        {"packed targa from no channel", [&](ErrorCode* c) { return texture.targa(requestOf({0, noChannel}), c); }},
        {"packed dds from layer 4",
         [&](ErrorCode* c) { return texture.dds(requestOf({4, Channel::Red}), DdsFormat::Bc1, false, c); }},
        {"packed dds of no format", [&](ErrorCode* c) { return texture.dds(requestOf({}), noFormat, false, c); }},
        {"packed srgb bc5", [&](ErrorCode* c) { return texture.dds(requestOf({}), DdsFormat::Bc5, true, c); }},
        {"packed bc1 with alpha",
         [&](ErrorCode* c) { return texture.dds(requestOf({}, ChannelSource{}), DdsFormat::Bc1, false, c); }},
    };
    for (const Case& c : cases) {
        ErrorCode code = ErrorCode::None;
        EXPECT_TRUE(c.call(&code).empty()) << c.name;
        EXPECT_EQ(code, ErrorCode::BadArgument) << c.name;
    }
    // The edges that are in range.
    ErrorCode code = ErrorCode::BadArgument;
    EXPECT_FALSE(texture.normalMap(0, {Channel::Luma, 0, false, NormalMapFormat::Png8}, &code).empty());
    EXPECT_FALSE(texture.normalMap(0, {Channel::Luma, kStrongestNormalMap, false, NormalMapFormat::Png8}, &code).empty());
    EXPECT_EQ(code, ErrorCode::None);
}

TEST(LibraryOutputs, RunningOutOfMemoryGivesACodeAndNoException)
{
    using Path = const std::string&;
    static_assert(noexcept(Texture::FromBytes(nullptr, 0)) && noexcept(Texture::FromFile(std::declval<Path>())));
    static_assert(noexcept(std::declval<const Texture&>().dds(0)) && noexcept(std::declval<const Texture&>().png(0)));
    static_assert(noexcept(SaveFile(std::declval<Path>(), nullptr, 0)) && noexcept(ChannelSource::Parse("")));
    const Texture& texture = Fixture().texture;
    // Everything a texture's loading and outputs need that is a layer's size or more.
    failFrom = 65536;
    const Texture loaded = Texture::FromBytes(TextureFile().data(), TextureFile().size());
    ErrorCode code = ErrorCode::None;
    const Bytes rgba = texture.rgba8(0, &code);
    const ErrorCode rgbaCode = code;
    const Bytes dds = texture.dds(0, {DdsFormat::Bc3}, &code);
    const ErrorCode ddsCode = code;
    zv_error cError = ZV_ERROR_NONE;
    zv_texture* cTexture = zv_load_bytes(TextureFile().data(), TextureFile().size(), &cError);
    failFrom = 0;

    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.errorCode(), ErrorCode::OutOfMemory);
    EXPECT_EQ(loaded.error(), "Out of memory");
    EXPECT_TRUE(rgba.empty());
    EXPECT_EQ(rgbaCode, ErrorCode::OutOfMemory);
    EXPECT_TRUE(dds.empty());
    EXPECT_EQ(ddsCode, ErrorCode::OutOfMemory);
    EXPECT_EQ(cTexture, nullptr);
    EXPECT_EQ(cError, ZV_ERROR_OUT_OF_MEMORY);
}

TEST(LibraryOutputs, ChannelSourcesReadLikeTheCommandLines)
{
    struct Case { const char* text; std::optional<ChannelSource> source; };
    const Case cases[] = {
        {"0.R", ChannelSource{0, Channel::Red}},   {"1.g", ChannelSource{1, Channel::Green}},
        {"2.B", ChannelSource{2, Channel::Blue}},  {"3.luma", ChannelSource{3, Channel::Luma}},
        {"3.LUMA", ChannelSource{3, Channel::Luma}}, {"4.R", std::nullopt}, {"1R", std::nullopt},
        {"1.", std::nullopt}, {"", std::nullopt}, {"1.R ", std::nullopt}, {"-1.R", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ChannelSource::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.source.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->layer, c.source->layer) << c.text;
            EXPECT_EQ(parsed->channel, c.source->channel) << c.text;
        }
    }
}

TEST(LibraryOutputs, SaveFileReplacesTheFileOrSaysItCouldNot)
{
    const auto folder = testing::TestFolder();
    const std::string path = (folder / "out.dds").string();
    const Bytes first{1, 2, 3}, second{4, 5};
    EXPECT_EQ(SaveFile(path, first), ErrorCode::None);
    EXPECT_EQ(testing::FileBytes(path), first);
    EXPECT_EQ(SaveFile(path, second), ErrorCode::None);
    EXPECT_EQ(testing::FileBytes(path), second);
    EXPECT_EQ(SaveFile(path, nullptr, 0), ErrorCode::None);
    EXPECT_TRUE(testing::FileBytes(path).empty());
    EXPECT_EQ(SaveFile(path, nullptr, 4), ErrorCode::BadArgument);
    EXPECT_EQ(SaveFile((folder / "no folder" / "out.png").string(), first), ErrorCode::WriteFailed);
    EXPECT_EQ(SaveFile(folder.string(), first), ErrorCode::WriteFailed);
}

// The C interface: each output function gives the bytes of the C++ one it
// stands for, in a buffer of its own.
TEST(LibraryC, EachOutputFunctionGivesTheBytesOfItsTextureMethod)
{
    const Texture& texture = Fixture().texture;
    zv_error error = ZV_ERROR_BAD_ARGUMENT;
    zv_texture* loaded = zv_load_bytes(TextureFile().data(), TextureFile().size(), &error);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(error, ZV_ERROR_NONE);
    const std::unique_ptr<zv_texture, void (*)(zv_texture*)> owned(loaded, zv_free);
    for (int layer = 0; layer < ZV_LAYERS; ++layer)
        EXPECT_TRUE(std::equal(texture.layer(layer), texture.layer(layer) + ZV_PIXELS_PER_LAYER,
                               zv_layer(loaded, layer)));

    const zv_source alpha{3, ZV_CHANNEL_LUMA};
    const zv_pack_spec request{{1, ZV_CHANNEL_LUMA}, {2, ZV_CHANNEL_GREEN}, {0, ZV_CHANNEL_BLUE}, alpha, 1};
    const PackSpec packed{{1, Channel::Luma}, {2, Channel::Green}, {0, Channel::Blue}, ChannelSource{3, Channel::Luma}};
    PackSpec packedWithoutAlpha = packed;
    packedWithoutAlpha.alpha.reset();
    zv_pack_spec requestWithoutAlpha = request;
    requestWithoutAlpha.has_alpha = 0;
    struct Case {
        const char* name;
        std::function<std::uint8_t*(std::size_t*, zv_error*)> c;
        Bytes expected;
    };
    const Case cases[] = {
        {"zv_rgba8", [&](std::size_t* s, zv_error* e) { return zv_rgba8(loaded, 1, s, e); }, texture.rgba8(1)},
        {"zv_targa", [&](std::size_t* s, zv_error* e) { return zv_targa(loaded, 2, s, e); }, texture.targa(2)},
        {"zv_png", [&](std::size_t* s, zv_error* e) { return zv_png(loaded, 3, s, e); }, texture.png(3)},
        {"zv_png_grey", [&](std::size_t* s, zv_error* e) { return zv_png_grey(loaded, 1, ZV_CHANNEL_BLUE, s, e); },
         texture.png(1, Channel::Blue)},
        {"zv_dds bc3 with alpha",
         [&](std::size_t* s, zv_error* e) { return zv_dds(loaded, 0, ZV_DDS_BC3, 1, &alpha, ZV_CHANNEL_RED, s, e); },
         texture.dds(0, {DdsFormat::Bc3, true, ChannelSource{3, Channel::Luma}})},
        {"zv_dds bc4 of green",
         [&](std::size_t* s, zv_error* e) { return zv_dds(loaded, 2, ZV_DDS_BC4, 0, nullptr, ZV_CHANNEL_GREEN, s, e); },
         texture.dds(2, {DdsFormat::Bc4, false, {}, Channel::Green})},
        {"zv_dds rgba8",
         [&](std::size_t* s, zv_error* e) { return zv_dds(loaded, 1, ZV_DDS_RGBA8, 0, nullptr, ZV_CHANNEL_RED, s, e); },
         texture.dds(1, {DdsFormat::Rgba8})},
        {"zv_normal_map png16",
         [&](std::size_t* s, zv_error* e) {
             return zv_normal_map(loaded, 1, ZV_CHANNEL_RED, 2.5, 1, ZV_NORMAL_MAP_PNG16, s, e);
         },
         texture.normalMap(1, {Channel::Red, 2.5, true, NormalMapFormat::Png16})},
        {"zv_normal_map bc5",
         [&](std::size_t* s, zv_error* e) {
             return zv_normal_map(loaded, 0, ZV_CHANNEL_LUMA, 4, 0, ZV_NORMAL_MAP_BC5, s, e);
         },
         texture.normalMap(0, {Channel::Luma, 4, false, NormalMapFormat::Bc5})},
        {"zv_pack", [&](std::size_t* s, zv_error* e) { return zv_pack(loaded, &request, s, e); }, texture.pack(packed)},
        {"zv_pack without alpha", [&](std::size_t* s, zv_error* e) { return zv_pack(loaded, &requestWithoutAlpha, s, e); },
         texture.pack(packedWithoutAlpha)},
        {"zv_pack_png", [&](std::size_t* s, zv_error* e) { return zv_pack_png(loaded, &request, s, e); },
         texture.png(packed)},
        {"zv_pack_targa", [&](std::size_t* s, zv_error* e) { return zv_pack_targa(loaded, &requestWithoutAlpha, s, e); },
         texture.targa(packedWithoutAlpha)},
        {"zv_pack_dds", [&](std::size_t* s, zv_error* e) { return zv_pack_dds(loaded, &request, ZV_DDS_RGBA8, 1, s, e); },
         texture.dds(packed, DdsFormat::Rgba8, true)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.expected.empty()) << c.name;
        std::size_t size = 0;
        zv_error code = ZV_ERROR_BAD_ARGUMENT;
        std::uint8_t* buffer = c.c(&size, &code);
        ASSERT_NE(buffer, nullptr) << c.name;
        EXPECT_EQ(code, ZV_ERROR_NONE) << c.name;
        EXPECT_TRUE(Bytes(buffer, buffer + size) == c.expected) << c.name;
        zv_free_buffer(buffer);
        // Null out-parameters are fine: the buffer is still made.
        buffer = c.c(nullptr, nullptr);
        EXPECT_NE(buffer, nullptr) << c.name;
        zv_free_buffer(buffer);
    }
}

// The C loads at a side hold the C++ texture at that side, and their outputs its outputs.
TEST(LibraryC, LoadsAtASideAreTheTextureAtThatSide)
{
    const std::string path = testing::TempPath("texture at a side.pxw");
    testing::WriteFile(path, TextureFile());
    for (const int side : {256, 1024}) {
        const Texture texture = Texture::FromBytes(TextureFile().data(), TextureFile().size(), side);
        ASSERT_TRUE(texture) << texture.error();
        zv_error error = ZV_ERROR_BAD_ARGUMENT;
        const std::unique_ptr<zv_texture, void (*)(zv_texture*)> fromBytes(
            zv_load_bytes_at(TextureFile().data(), TextureFile().size(), side, &error), zv_free);
        ASSERT_NE(fromBytes, nullptr);
        EXPECT_EQ(error, ZV_ERROR_NONE);
        const std::unique_ptr<zv_texture, void (*)(zv_texture*)> fromFile(zv_load_file_at(path.c_str(), side, &error),
                                                                          zv_free);
        ASSERT_NE(fromFile, nullptr);
        const std::size_t pixels = std::size_t(side) * std::size_t(side);
        for (const zv_texture* loaded : {fromBytes.get(), fromFile.get()}) {
            EXPECT_EQ(zv_side(loaded), side);
            for (int layer = 0; layer < ZV_LAYERS; ++layer)
                EXPECT_TRUE(std::equal(texture.layer(layer), texture.layer(layer) + pixels, zv_layer(loaded, layer)));
            std::size_t size = 0;
            std::uint8_t* targa = zv_targa(loaded, 1, &size, &error);
            ASSERT_NE(targa, nullptr);
            EXPECT_TRUE(Bytes(targa, targa + size) == texture.targa(1));
            zv_free_buffer(targa);
        }
    }
}

}  // namespace
}  // namespace zirvane
