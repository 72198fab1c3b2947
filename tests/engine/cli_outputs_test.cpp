// The command line's game-ready outputs: DDS in every encoding, one channel as
// grey, alpha from any layer's channel, 16-bit and BC5 normal maps and channel
// packing, each file the bytes the engine's own writers make of the same
// channels; and every flag combination that makes no sense refused with its
// message and exit status 2 before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "cli_support.h"
#include "engine/formats/channel_pack.h"
#include "engine/formats/dds.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "listing_support.h"

namespace zirvane {
namespace {

namespace fs = std::filesystem;
using testing::Built;
using testing::Cli;
using testing::CliRun;
using testing::FileBytes;
using testing::Loaded;
using testing::TestFolder;
using testing::WriteFile;

constexpr PixelChannel R = PixelChannel::Red, G = PixelChannel::Green, B = PixelChannel::Blue,
                       L = PixelChannel::Luma;

// Every layer different and every channel of each different, so a channel or
// layer taken for another shows.
const std::string kListing = "plasma layer=0 channel=R xsines=3 ysines=2\n"
                             "plasma layer=0 channel=G xsines=1 ysines=5\n"
                             "cells layer=1 channel=B points=9 strength=70 seed=77\n"
                             "sinecolour layer=1 channel=R sines=3\n"
                             "copy layer=2 channel=G datalayer=0 datachannel=R\n"
                             "plasma layer=2 channel=B xsines=4 ysines=4\n"
                             "mix layer=3 layer2=1 amount=90\n"
                             "twirl layer=3 amount=40\n";

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The words the RGB writers take, of a packed image.
std::vector<std::uint32_t> Words(const RgbaImage& image)
{
    std::vector<std::uint32_t> words(kPixels);
    for (int i = 0; i < kPixels; ++i)
        words[i] = std::uint32_t(image.bytes[4 * i]) << 16 | std::uint32_t(image.bytes[4 * i + 1]) << 8 |
                   image.bytes[4 * i + 2];
    return words;
}

class CommandLineOutputs : public ::testing::Test {
protected:
    CommandLineOutputs()
    {
        WriteFile(folder / "t.pxw", file);
        WriteFile(folder / "u.pxw", other);
    }
    RgbaImage packed(const Engine& from, LayerChannel r, LayerChannel g, LayerChannel b,
                     std::optional<LayerChannel> a = std::nullopt) const
    {
        return PackChannels(from, {r, g, b, a});
    }
    // The layer's own colours, alpha from `a`.
    RgbaImage colours(int layer, std::optional<LayerChannel> a = std::nullopt, const Engine* from = nullptr) const
    {
        return packed(from ? *from : *engine, {layer, R}, {layer, G}, {layer, B}, a);
    }
    std::vector<std::uint8_t> grey(int layer, PixelChannel channel) const
    {
        const auto bytes = ChannelBytes(engine->pixels(layer), channel);
        return PngGreyBytes(bytes.data(), kSide, kSide);
    }

    const fs::path folder = TestFolder();
    const std::vector<std::uint8_t> file = Built(kListing);
    const std::vector<std::uint8_t> other = Built("plasma layer=1 channel=B xsines=7 ysines=1\ninvert layer=0\n");
    const std::unique_ptr<Engine> engine = Loaded(file);
};

TEST_F(CommandLineOutputs, EveryFlagCombinationWritesTheEnginesBytes)
{
    const Engine& e = *engine;
    const auto normals16 = [&](int layer, const NormalMapSettings& settings) {
        return NormalMapPng16Bytes(e.pixels(layer), settings);
    };
    struct Case { std::string arguments, written; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        // DDS: BC1 by default, every encoding and its alpha or channel, sRGB where it has a form.
        {"render t.pxw -o a.dds", "a.dds", DdsBytes(colours(0), DdsEncoding::Bc1, false)},
        {"render t.pxw -o a.dds --layer 2 --dds bc1", "a.dds", DdsBytes(colours(2), DdsEncoding::Bc1, false)},
        {"render t.pxw -o a.dds --srgb --layer 1", "a.dds", DdsBytes(colours(1), DdsEncoding::Bc1, true)},
        {"render t.pxw -o a.dds --dds bc3 --alpha 1.luma --layer 2", "a.dds",
         DdsBytes(colours(2, LayerChannel{1, L}), DdsEncoding::Bc3, false)},
        {"render t.pxw -o a.dds --alpha 3.G", "a.dds", DdsBytes(colours(0, LayerChannel{3, G}), DdsEncoding::Bc3, false)},
        {"render t.pxw -o a.dds --dds BC3 --srgb --alpha 2.b --layer 3", "a.dds",
         DdsBytes(colours(3, LayerChannel{2, B}), DdsEncoding::Bc3, true)},
        {"render t.pxw -o a.dds --dds bc3", "a.dds", DdsBytes(colours(0), DdsEncoding::Bc3, false)},
        {"render t.pxw -o a.dds --dds bc4 --channel luma --layer 1", "a.dds",
         DdsBytes(packed(e, {1, L}, {1, G}, {1, B}), DdsEncoding::Bc4, false)},
        {"render t.pxw -o a.dds --channel B --layer 3", "a.dds",
         DdsBytes(packed(e, {3, B}, {3, G}, {3, B}), DdsEncoding::Bc4, false)},
        {"render t.pxw -o a.dds --dds bc4 --layer 2", "a.dds", DdsBytes(colours(2), DdsEncoding::Bc4, false)},
        {"render t.pxw -o a.dds --dds bc5 --layer 3", "a.dds", DdsBytes(colours(3), DdsEncoding::Bc5, false)},
        {"render t.pxw -o a.dds --dds rgba8 --layer 1", "a.dds", DdsBytes(colours(1), DdsEncoding::Rgba8, false)},
        {"render t.pxw -o a.DDS --dds rgba8 --alpha 0.R --srgb", "a.DDS",
         DdsBytes(colours(0, LayerChannel{0, R}), DdsEncoding::Rgba8, true)},
        {"render t.pxw -o - --format dds --dds bc5 --layer 2", "-", DdsBytes(colours(2), DdsEncoding::Bc5, false)},
        // One channel as 8-bit grey; alpha as RGBA PNG and 32-bit Targa.
        {"render t.pxw -o g.png --channel G --layer 1", "g.png", grey(1, G)},
        {"render t.pxw -o g.PNG --channel luma --layer 3", "g.PNG", grey(3, L)},
        {"render t.pxw -o - --format png --channel r", "-", grey(0, R)},
        {"render t.pxw -o r.png --alpha 2.luma --layer 1", "r.png",
         PngRgbaBytes(colours(1, LayerChannel{2, L}).bytes.data(), kSide, kSide)},
        {"render t.pxw -o r.tga --alpha 2.luma --layer 3", "r.tga", TargaBytes(colours(3, LayerChannel{2, L}), true)},
        // Normal maps: 16-bit PNG, 8-bit by default, BC5 DDS.
        {"normalmap t.pxw -o n.png --depth 16 --layer 2", "n.png", normals16(2, {})},
        {"normalmap t.pxw -o n.png --depth 16 --channel R --strength 9 --directx --layer 1", "n.png",
         normals16(1, {R, 9, true})},
        {"normalmap t.pxw -o - --format png --depth 16", "-", normals16(0, {})},
        {"normalmap t.pxw -o n.png --depth 8 --layer 3", "n.png", NormalMapBytes(e.pixels(3), {}, OutputFormat::Png)},
        {"normalmap t.pxw -o n.dds --layer 1 --channel G", "n.dds", NormalMapDdsBytes(e.pixels(1), {G, 4, false})},
        // Packing: PNG in RGB or RGBA, Targa in 24 or 32 bits, DDS BC1, BC3 with --a, or as --dds says.
        {"pack t.pxw -o p.png --r 1.R --g 2.G --b 3.luma", "p.png",
         PngBytes(Words(packed(e, {1, R}, {2, G}, {3, L})).data(), kSide, kSide)},
        {"pack t.pxw -o p.png --r 3.B --g 0.luma --b 1.g --a 2.R", "p.png",
         PngRgbaBytes(packed(e, {3, B}, {0, L}, {1, G}, LayerChannel{2, R}).bytes.data(), kSide, kSide)},
        {"pack t.pxw -o p.tga --r 1.R --g 2.G --b 3.luma", "p.tga", TargaBytes(packed(e, {1, R}, {2, G}, {3, L}), false)},
        {"pack t.pxw -o p.TGA --r 1.R --g 2.G --b 3.luma --a 0.G", "p.TGA",
         TargaBytes(packed(e, {1, R}, {2, G}, {3, L}, LayerChannel{0, G}), true)},
        {"pack t.pxw -o p.dds --r 2.B --g 2.B --b 1.luma", "p.dds",
         DdsBytes(packed(e, {2, B}, {2, B}, {1, L}), DdsEncoding::Bc1, false)},
        {"pack t.pxw -o p.dds --r 2.B --g 3.R --b 1.luma --a 0.R", "p.dds",
         DdsBytes(packed(e, {2, B}, {3, R}, {1, L}, LayerChannel{0, R}), DdsEncoding::Bc3, false)},
        {"pack t.pxw -o p.dds --r 2.B --g 3.R --b 1.luma --a 0.R --dds rgba8 --srgb", "p.dds",
         DdsBytes(packed(e, {2, B}, {3, R}, {1, L}, LayerChannel{0, R}), DdsEncoding::Rgba8, true)},
        {"pack t.pxw -o p.dds --r 1.G --g 3.B --b 0.R --dds bc5", "p.dds",
         DdsBytes(packed(e, {1, G}, {3, B}, {0, R}), DdsEncoding::Bc5, false)},
        {"pack t.pxw -o p.dds --r 3.luma --g 3.B --b 0.R --dds bc4", "p.dds",
         DdsBytes(packed(e, {3, L}, {3, B}, {0, R}), DdsEncoding::Bc4, false)},
        {"pack t.pxw -o p.dds --r 0.R --g 1.G --b 2.B --srgb", "p.dds",
         DdsBytes(packed(e, {0, R}, {1, G}, {2, B}), DdsEncoding::Bc1, true)},
        {"pack t.pxw -o - --format tga --r 0.B --g 0.G --b 0.R", "-", TargaBytes(packed(e, {0, B}, {0, G}, {0, R}), false)},
        // PNG compression counts for every PNG these write.
        {"pack t.pxw -o p.png --r 1.R --g 2.G --b 3.luma --a 0.B --png-compression best", "p.png",
         PngRgbaBytes(packed(e, {1, R}, {2, G}, {3, L}, LayerChannel{0, B}).bytes.data(), kSide, kSide,
                      PngSettings::Best())},
        {"render t.pxw -o g.png --channel luma --png-compression best", "g.png",
         PngGreyBytes(ChannelBytes(e.pixels(0), L).data(), kSide, kSide, PngSettings::Best())},
        {"normalmap t.pxw -o n.png --depth 16 --png-compression best", "n.png",
         NormalMapPng16Bytes(e.pixels(0), {}, PngSettings::Best())},
    };
    for (const Case& c : cases) {
        fs::remove(folder / c.written);
        const CliRun run = Cli(folder, c.arguments);
        ASSERT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
        EXPECT_TRUE((c.written == "-" ? Bytes(run.out) : FileBytes(folder / c.written)) == c.bytes) << c.arguments;
    }
    EXPECT_EQ(FileBytes(folder / "t.pxw"), file);
}

TEST_F(CommandLineOutputs, BatchesTakeTheSameFormatFlags)
{
    const auto second = Loaded(other);
    const CliRun dds = Cli(folder, "render t.pxw u.pxw --out-dir dds --format dds --dds bc3 --alpha 1.luma --layer all");
    ASSERT_EQ(dds.status, 0) << dds.err;
    const CliRun png = Cli(folder, "render t.pxw u.pxw --out-dir grey --format png --channel G --layer 1");
    ASSERT_EQ(png.status, 0) << png.err;
    for (const auto& [name, loaded] : {std::pair{"t", engine.get()}, std::pair{"u", second.get()}}) {
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_EQ(FileBytes(folder / "dds" / (std::string(name) + "_" + std::to_string(layer) + ".dds")),
                      DdsBytes(colours(layer, LayerChannel{1, L}, loaded), DdsEncoding::Bc3, false))
                << name << " " << layer;
        const auto channel = ChannelBytes(loaded->pixels(1), G);
        EXPECT_EQ(FileBytes(folder / "grey" / (std::string(name) + ".png")),
                  PngGreyBytes(channel.data(), kSide, kSide)) << name;
    }
}

TEST_F(CommandLineOutputs, FlagsThatMakeNoSenseTogetherAreRefusedBeforeAnythingIsWritten)
{
    const std::string sources = " --r 0.R --g 1.G --b 2.B";
    struct Refusal { std::string arguments; const char* message; };
    const Refusal refused[] = {
        {"render t.pxw -o x.png --dds bc1", "--dds needs a DDS output (.dds, or --format dds), not png"},
        {"render t.pxw -o x.tga --srgb", "--srgb needs a DDS output (.dds, or --format dds), not tga"},
        {"render t.pxw --out-dir x --dds bc3", "--dds needs a DDS output (.dds, or --format dds), not tga"},
        {"render t.pxw --out-dir x --format png --srgb", "--srgb needs a DDS output (.dds, or --format dds), not png"},
        {"render t.pxw -o - --format png --dds bc5", "--dds needs a DDS output (.dds, or --format dds), not png"},
        {"render t.pxw -o x.dds --dds bc4 --srgb", "--srgb is for bc1, bc3 and rgba8: bc4 holds no colour and has no sRGB form"},
        {"render t.pxw -o x.dds --dds bc5 --srgb", "--srgb is for bc1, bc3 and rgba8: bc5 holds no colour and has no sRGB form"},
        {"render t.pxw -o x.dds --channel R --srgb", "--srgb is for bc1, bc3 and rgba8: bc4 holds no colour and has no sRGB form"},
        {"render t.pxw -o x.dds --dds bc1 --alpha 1.R", "bc1 holds no alpha: --alpha needs --dds bc3 or rgba8"},
        {"render t.pxw -o x.dds --dds bc4 --alpha 1.R", "bc4 holds no alpha: --alpha needs --dds bc3 or rgba8"},
        {"render t.pxw -o x.dds --dds bc5 --alpha 1.R", "bc5 holds no alpha: --alpha needs --dds bc3 or rgba8"},
        {"render t.pxw -o x.dds --channel R --dds bc3", "--channel goes with --dds bc4, not bc3"},
        {"render t.pxw -o x.dds --channel luma --dds rgba8", "--channel goes with --dds bc4, not rgba8"},
        {"render t.pxw -o x.tga --channel R", "--channel writes a grey PNG or a BC4 DDS, not tga"},
        {"render t.pxw -o x.png --channel R --alpha 0.G", "--channel writes one channel, with no --alpha"},
        {"render t.pxw -o x.png --channel R --layer all", "--channel writes one channel of one layer: choose one --layer, not all"},
        {"render t.pxw --out-dir x --format png --channel R --layer all",
         "--channel writes one channel of one layer: choose one --layer, not all"},
        {"render t.pxw -o x.dds --alpha 4.R",
         "--alpha: \"4.R\" is no channel source: write L.C with L a layer 0-3 and C one of R, G, B or luma"},
        {"render t.pxw -o x.dds --alpha 1.A",
         "--alpha: \"1.A\" is no channel source: write L.C with L a layer 0-3 and C one of R, G, B or luma"},
        {"render t.pxw -o x.dds --dds bc7", "--dds: bc7 not in {bc1,bc3,bc4,bc5,rgba8}"},
        {"render t.pxw -o x.png --channel A", "--channel: A not in {R,G,B,luma}"},
        {"normalmap t.pxw -o x.dds --depth 16", "--depth 16 needs a PNG output, not dds: Targa and DDS normal maps hold 8 bits"},
        {"normalmap t.pxw -o x.tga --depth 16", "--depth 16 needs a PNG output, not tga: Targa and DDS normal maps hold 8 bits"},
        {"normalmap t.pxw -o x.png --depth 12", "--depth: 12 not in {8,16}"},
        {"pack t.pxw -o x.png --r 0.R --g 1.G", "--b is required"},
        {"pack t.pxw -o x.png --r 0.X --g 1.G --b 2.B",
         "--r: \"0.X\" is no channel source: write L.C with L a layer 0-3 and C one of R, G, B or luma"},
        {"pack t.pxw -o x.png --r 0.R --g 1.G --b 2.B --a 1", 
         "--a: \"1\" is no channel source: write L.C with L a layer 0-3 and C one of R, G, B or luma"},
        {"pack t.pxw -o x.dds --a 3.R --dds bc1" + sources, "bc1 holds no alpha: --a needs --dds bc3 or rgba8"},
        {"pack t.pxw -o x.dds --a 3.R --dds bc4" + sources, "bc4 holds no alpha: --a needs --dds bc3 or rgba8"},
        {"pack t.pxw -o x.dds --a 3.R --dds bc5" + sources, "bc5 holds no alpha: --a needs --dds bc3 or rgba8"},
        {"pack t.pxw -o x.png --dds bc3" + sources, "--dds needs a DDS output (.dds, or --format dds), not png"},
        {"pack t.pxw -o x.tga --srgb" + sources, "--srgb needs a DDS output (.dds, or --format dds), not tga"},
        {"pack t.pxw -o x.dds --dds bc5 --srgb" + sources, "--srgb is for bc1, bc3 and rgba8: bc5 holds no colour and has no sRGB form"},
        {"pack t.pxw -o -" + sources, "a format must be named where no file name tells it"},
        {"pack t.pxw -o x.jpg" + sources, "unknown output extension \".jpg\": use .tga, .png or .dds"},
        {"pack t.pxw -o x.png --format dds" + sources, "--format dds contradicts the extension of \"x.png\", which writes png"},
    };
    for (const Refusal& r : refused) {
        const CliRun run = Cli(folder, r.arguments);
        EXPECT_EQ(run.status, 2) << r.arguments;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("zirvane-cli: ") + r.message) << r.arguments;
        EXPECT_NE(run.err.find("Usage: zirvane-cli"), std::string::npos) << r.arguments;
        EXPECT_TRUE(run.out.empty()) << r.arguments;
    }
    for (const char* name : {"x.png", "x.tga", "x.dds", "x.jpg", "x"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
}

}  // namespace
}  // namespace zirvane
