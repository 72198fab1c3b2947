// zirvane-cli at the larger render sides: --size N renders the texture at N for
// render (one file and a batch), normalmap and pack, each file the bytes the
// engine's writers make of the replay at N with N in its header; --size 256 is
// the file without it; any other size is refused and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "cli_support.h"
#include "engine/formats/image_export.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/normal_map.h"
#include "engine/replay/replay_at.h"
#include "listing_support.h"

namespace zirvane {
namespace {

namespace fs = std::filesystem;
using testing::Built;
using testing::Cli;
using testing::CliRun;
using testing::FileBytes;
using testing::TestFolder;
using testing::WriteFile;

// Generators, a distortion, a blur and colour and layer operations, so a
// record run at 256 or scaled up would show.
const std::string kListing = "plasma layer=0 channel=R xsines=3 ysines=2\n"
                             "subplasma layer=0 channel=G blocksize=16 seed=5\n"
                             "cells layer=1 channel=B points=9 strength=70 seed=77\n"
                             "sinecolour layer=1 channel=R sines=3\n"
                             "copy layer=2 channel=G datalayer=0 datachannel=R\n"
                             "blur layer=2 passes=3\n"
                             "mix layer=3 layer2=1 amount=90\n"
                             "twirl layer=3 amount=40\n";

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The width and height an image file's header gives.
std::pair<int, int> HeaderSize(const std::vector<std::uint8_t>& file, const std::string& name)
{
    const std::string extension = fs::path(name).extension().string();
    if (extension == ".png" && file.size() >= 24)
        return {int(BigEndian(file, 16)), int(BigEndian(file, 20))};
    if (extension == ".tga" && file.size() >= 18)
        return {file[12] | file[13] << 8, file[14] | file[15] << 8};
    if (extension == ".dds" && file.size() >= 20)  // "DDS ", size, flags, height, width (little-endian)
        return {file[16] | file[17] << 8 | file[18] << 16, file[12] | file[13] << 8 | file[14] << 16};
    return {0, 0};
}

ImageExport Colours(int layer, OutputFormat format)
{
    return ImageExport{LayerColours(layer), false, format};
}

class CommandLineSizes : public ::testing::Test {
protected:
    CommandLineSizes() { WriteFile(folder / "t.pxw", file); }

    const fs::path folder = TestFolder();
    const std::vector<std::uint8_t> file = Built(kListing);
};

TEST_F(CommandLineSizes, EveryRenderingCommandWritesTheReplayAtItsSide)
{
    const std::optional<LayersAt> at512 = ReplayTextureAt(file, 512);
    const std::optional<LayersAt> at1024 = ReplayTextureAt(file, 1024);
    ASSERT_TRUE(at512 && at1024);
    const LayerViews l512 = ViewsOf(*at512), l1024 = ViewsOf(*at1024);
    ImageExport packed{{{1, PixelChannel::Red}, {2, PixelChannel::Green}, {3, PixelChannel::Luma}, std::nullopt},
                       false, OutputFormat::Dds};
    struct Case { std::string arguments, written; int side; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {"render t.pxw -o a.png --size 512", "a.png", 512, ImageExportBytes(l512, Colours(0, OutputFormat::Png))},
        {"render t.pxw -o a.tga --size 1024 --layer 3", "a.tga", 1024,
         ImageExportBytes(l1024, Colours(3, OutputFormat::Targa))},
        {"render t.pxw -o a.dds --size 512 --layer 2", "a.dds", 512,
         ImageExportBytes(l512, Colours(2, OutputFormat::Dds))},
        {"render t.pxw -o - --format png --size 512 --layer 1", "-", 512,
         ImageExportBytes(l512, Colours(1, OutputFormat::Png))},
        {"normalmap t.pxw -o n.png --size 512 --layer 1 --channel B", "n.png", 512,
         NormalMapBytes(l512[1], {PixelChannel::Blue, 4, false}, OutputFormat::Png)},
        {"pack t.pxw -o p.dds --size 512 --r 1.R --g 2.G --b 3.luma", "p.dds", 512, ImageExportBytes(l512, packed)},
    };
    for (const Case& c : cases) {
        fs::remove(folder / c.written);
        const CliRun run = Cli(folder, c.arguments);
        ASSERT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
        const std::vector<std::uint8_t> written = c.written == "-" ? Bytes(run.out) : FileBytes(folder / c.written);
        EXPECT_TRUE(written == c.bytes) << c.arguments;
        EXPECT_EQ(HeaderSize(written, c.written == "-" ? "a.png" : c.written), std::make_pair(c.side, c.side))
            << c.arguments;
    }

    // A batch: every layer of every file at the side.
    WriteFile(folder / "u.pxw", file);
    ASSERT_EQ(Cli(folder, "render t.pxw u.pxw --out-dir out --format png --layer all --size 512 -j 2").status, 0);
    for (const char* name : {"t", "u"})
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_TRUE(FileBytes(folder / "out" / (std::string(name) + "_" + std::to_string(layer) + ".png")) ==
                        ImageExportBytes(l512, Colours(layer, OutputFormat::Png)))
                << name << " layer " << layer;
}

TEST_F(CommandLineSizes, SizeTwoFiftySixIsTheFileWithoutIt)
{
    for (const std::string arguments : {"render t.pxw -o x.png --layer 2", "render t.pxw -o x.dds --layer 1",
                                        "normalmap t.pxw -o x.png --depth 16", "pack t.pxw -o x.tga --r 0.R --g 1.B --b 3.G"}) {
        const std::string name = arguments.substr(arguments.find("x."), 5);
        ASSERT_EQ(Cli(folder, arguments).status, 0) << arguments;
        const std::vector<std::uint8_t> without = FileBytes(folder / name);
        fs::remove(folder / name);
        ASSERT_EQ(Cli(folder, arguments + " --size 256").status, 0) << arguments;
        EXPECT_TRUE(FileBytes(folder / name) == without) << arguments;
    }
}

TEST_F(CommandLineSizes, OtherSizesAreRefusedAndWriteNothing)
{
    for (const std::string size : {"0", "255", "300", "768", "8192", "-256", "1024x", "0x400", "''", "1e3"})
        for (const std::string command : {"render t.pxw -o x.png", "normalmap t.pxw -o x.png",
                                          "pack t.pxw -o x.png --r 0.R --g 0.G --b 0.B",
                                          "render t.pxw --out-dir x --format png"}) {
            const CliRun run = Cli(folder, command + " --size " + size);
            EXPECT_EQ(run.status, 2) << command << " --size " << size;
            EXPECT_NE(run.err.find("--size: must be 256, 512, 1024, 2048 or 4096, not"), std::string::npos)
                << command << " --size " << size << "\n" << run.err;
            EXPECT_FALSE(fs::exists(folder / "x.png")) << size;
            EXPECT_FALSE(fs::exists(folder / "x")) << size;
        }
}

}  // namespace
}  // namespace zirvane
