// The command line, run as a user would: listing to file to image, dump and
// build, single and batch renders, bad files and bad arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/formats/listing.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "cli_support.h"
#include "listing_support.h"
#include "support/records.h"

namespace zirvane {
namespace {

namespace fs = std::filesystem;
using testing::Built;
using testing::Cli;
using testing::Loaded;
using testing::CliRun;
using testing::FileBytes;
using testing::FileText;
using testing::HexLines;
using testing::TestFolder;
using testing::WriteFile;

// "t" 3 ".tga" as "t3.tga".
std::string Named(const std::string& stem, int n, const char* tail)
{
    std::string name = stem;
    name += std::to_string(n);
    name += tail;
    return name;
}

// A small texture for each n, all different: a picture in layer n % 4 and a
// few other records, so that every layer has something in it.
std::string TextureListing(int n)
{
    std::vector<std::uint8_t> picture(kPictureBytes);
    for (int i = 0; i < kPictureBytes; ++i)
        picture[i] = std::uint8_t((i * (n + 3)) ^ (i >> 5));
    return "plasma layer=0 channel=R xsines=" + std::to_string(n + 1) + " ysines=2\n" +
           "picture layer=" + std::to_string(n % 4) + " colour0=#203040 colour1=#F0E0D0 hex=\n" + HexLines(picture) +
           "end\ncopy layer=1 channel=G datalayer=0 datachannel=R\ninvert layer=2\nmix layer=3 layer2=" +
           std::to_string(n % 3) + " amount=" + std::to_string(40 * n) + "\n";
}

TEST(CommandLine, ListingBuildsToAFileThatRendersToPng)
{
    const fs::path folder = TestFolder();
    fs::create_directories(folder / "art");
    std::vector<std::uint8_t> raw(kPictureBytes);
    for (int i = 0; i < kPictureBytes; ++i)
        raw[i] = std::uint8_t(i * 13);
    WriteFile(folder / "art" / "logo.raw", raw);
    // The picture path is relative to the listing, not to the working folder.
    const std::string listing = "# a logo on a plasma\n"
                                "plasma layer=0 channel=B xsines=2 ysines=4\n"
                                "picture layer=1 colour0=#000000 colour1=#FFC000 file=logo.raw\n"
                                "mix layer=1 layer2=0 amount=100\n";
    WriteFile(folder / "art" / "logo.pxt", listing);

    ASSERT_EQ(Cli(folder, "build art/logo.pxt -o logo.pxw").status, 0);
    const auto file = FileBytes(folder / "logo.pxw");
    EXPECT_EQ(file, Built(listing, (folder / "art").string()));
    const CliRun png = Cli(folder, "render logo.pxw -o logo.png --layer 1");
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(FileBytes(folder / "logo.png"), PngBytes(Loaded(file)->pixels(1)));

    const CliRun dump = Cli(folder, "dump logo.pxw");
    ASSERT_EQ(dump.status, 0);
    std::string expected;
    ASSERT_TRUE(DumpTexture(file, expected).ok);
    EXPECT_EQ(dump.out, expected);
    ASSERT_EQ(Cli(folder, "dump logo.pxw | '" + std::string(ZIRVANE_CLI) + "' build - -o again.pxw").status, 0);
    EXPECT_EQ(FileBytes(folder / "again.pxw"), file);
}

TEST(CommandLine, BuildErrorsNameTheLineAndColumnAndWriteNothing)
{
    const fs::path folder = TestFolder();
    WriteFile(folder / "bad.pxt", "clear layer=1\r\nclear layer=9\n");
    WriteFile(folder / "out.pxw", "old");
    const CliRun bad = Cli(folder, "build bad.pxt -o out.pxw");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "bad.pxt:2:13: layer must be a layer 0-3, not \"9\"\n");
    EXPECT_EQ(FileText(folder / "out.pxw"), "old");

    const CliRun missing = Cli(folder, "build missing.pxt -o out.pxw");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "zirvane-cli: cannot read the listing missing.pxt: No such file\n");
    WriteFile(folder / "good.pxt", "clear layer=1");
    const CliRun unwritable = Cli(folder, "build good.pxt -o no/such/folder.pxw");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "zirvane-cli: no/such/folder.pxw: File creation failed! (No such folder)\n");
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(CommandLine, RendersOneFileAsTargaOrPngAndReportsBadFiles)
{
    const fs::path folder = TestFolder();
    const auto file = Built(TextureListing(1));
    WriteFile(folder / "my texture.pxw", file);
    const auto engine = Loaded(file);

    ASSERT_EQ(Cli(folder, "render 'my texture.pxw' -o one.tga --layer 1").status, 0);
    EXPECT_EQ(FileBytes(folder / "one.tga"), TargaBytes(engine->pixels(1)));
    ASSERT_EQ(Cli(folder, "render 'my texture.pxw' -o zero.tga").status, 0);
    EXPECT_EQ(FileBytes(folder / "zero.tga"), TargaBytes(engine->pixels(0)));
    ASSERT_EQ(Cli(folder, "render 'my texture.pxw' -o all.PNG --layer all").status, 0);
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_EQ(FileBytes(folder / Named("all_", layer, ".PNG")), PngBytes(engine->pixels(layer)));
    ASSERT_EQ(Cli(folder, "render 'my texture.pxw' -o best.png --layer 3 --png-compression best").status, 0);
    EXPECT_EQ(FileBytes(folder / "best.png"), PngBytes(engine->pixels(3), PngSettings::Best()));

    WriteFile(folder / "bad.pxw", std::vector<std::uint8_t>{'P', 'X', 'Q', 1});
    WriteFile(folder / "empty.pxw", std::vector<std::uint8_t>{'P', 'X', 'W', 0});
    std::vector<std::uint8_t> tooLong = file;
    tooLong.resize(4 + kListCapacity + 1);
    WriteFile(folder / "long.pxw", tooLong);
    tooLong.resize(1 << 20);
    WriteFile(folder / "longer.pxw", tooLong);
    struct Case { std::string arguments, message; };
    const Case bad[] = {
        {"render bad.pxw -o one.tga", "zirvane-cli: bad.pxw: File is not an PXW!\n"},
        {"render missing.pxw -o one.tga", "zirvane-cli: missing.pxw: File is not an PXW! (No such file)\n"},
        {"render empty.pxw -o one.tga", "zirvane-cli: empty.pxw: Texture has 0 filters!\n"},
        {"render 'my texture.pxw' -o no/folder.tga", "zirvane-cli: my texture.pxw: no/folder.tga: File creation failed! (No such folder)\n"},
        {"dump bad.pxw", "zirvane-cli: bad.pxw: File is not an PXW!\n"},
        {"dump missing.pxw", "zirvane-cli: missing.pxw: File is not an PXW! (No such file)\n"},
        {"dump long.pxw", "zirvane-cli: long.pxw: File is too long: its filters do not fit in a texture (65,536 bytes at most)!\n"},
        {"dump longer.pxw", "zirvane-cli: longer.pxw: File is too long: its filters do not fit in a texture (65,536 bytes at most)!\n"},
        {"render long.pxw -o one.tga",
         "zirvane-cli: long.pxw: File is too long: its filters do not fit in a texture (65,536 bytes at most)!\n"},
    };
    for (const Case& c : bad) {
        const CliRun run = Cli(folder, c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.err, c.message) << c.arguments;
    }
    EXPECT_EQ(FileBytes(folder / "one.tga"), TargaBytes(engine->pixels(1)));  // the old output stays

    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    const char* badArguments[] = {
        "render 'my texture.pxw'",
        "render bad.pxw empty.pxw -o x.tga",
        "render bad.pxw -o x.tga --out-dir out",
        "render bad.pxw --out-dir out --layer 4",
        "render bad.pxw --out-dir out --format bmp",
        "render bad.pxw --out-dir out -j 0",
        "render bad.pxw --out-dir out -j -2",
        "render bad.pxw --out-dir out --jobs many",
        "render bad.pxw --out-dir out --format png --png-compression smallest",
        "render a/bad.pxw b/bad.pxw --out-dir out",
        "render",
        "build good.pxt",
        "dump",
        "frobnicate",
    };
    for (const char* arguments : badArguments) {
        const CliRun run = Cli(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("Usage: zirvane-cli"), std::string::npos) << arguments << "\n" << run.err;
    }
    EXPECT_FALSE(fs::exists(folder / "out"));
}

TEST(CommandLine, BatchRendersEveryGoodFileAndReportsTheBadOnes)
{
    const fs::path folder = TestFolder();
    constexpr int kFiles = 6;
    std::vector<std::vector<std::uint8_t>> files;
    std::string inputs;
    for (int n = 0; n < kFiles; ++n) {
        files.push_back(Built(TextureListing(n)));
        WriteFile(folder / Named("t", n, ".pxw"), files.back());
        inputs += Named(" t", n, ".pxw");
        if (n == 2)
            inputs += " bad.pxw missing.pxw";
    }
    // Two records counted, two bytes of one there.
    WriteFile(folder / "bad.pxw", testing::Pxw(2, {{OpcodeByte(Opcode::Clear), 0}}));

    // One file at a time and three at once write the same images.
    const CliRun targa = Cli(folder, "render" + inputs + " --out-dir 'new folder/tga' --layer 2 -j 1");
    EXPECT_EQ(targa.status, 1);
    EXPECT_NE(targa.err.find("zirvane-cli: bad.pxw: File is damaged: it ends before its last filter!\n"),
              std::string::npos) << targa.err;
    EXPECT_NE(targa.err.find("zirvane-cli: missing.pxw: File is not an PXW! (No such file)\n"), std::string::npos) << targa.err;
    EXPECT_EQ(targa.err.find('\r'), std::string::npos) << "no progress line off a terminal";
    for (int n = 0; n < kFiles; ++n)
        EXPECT_EQ(FileBytes(folder / "new folder" / "tga" / Named("t", n, ".tga")),
                  TargaBytes(Loaded(files[n])->pixels(2))) << n;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "new folder" / "tga"), fs::directory_iterator()), kFiles);

    const CliRun png = Cli(folder, "render" + inputs + " --out-dir png --layer all --format png --jobs 3");
    EXPECT_EQ(png.status, 1);
    for (int n = 0; n < kFiles; ++n) {
        const auto engine = Loaded(files[n]);
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_EQ(FileBytes(folder / "png" / Named(Named("t", n, "_"), layer, ".png")),
                      PngBytes(engine->pixels(layer))) << n << " " << layer;
    }
    EXPECT_EQ(Cli(folder, "render t0.pxw t1.pxw --out-dir png").status, 0);
}

TEST(CommandLine, ShowsAProgressLineOnATerminal)
{
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no script(1) to give the command a terminal";
    const fs::path folder = TestFolder();
    WriteFile(folder / "a.pxw", Built("clear layer=0"));
    WriteFile(folder / "b.pxw", Built("invert layer=1"));
    // script(1) runs the command on a pseudo-terminal and copies what it shows.
    const std::string command = "cd '" + folder.string() + "' && script -qec \"'" + ZIRVANE_CLI +
                                "' render a.pxw b.pxw --out-dir out\" /dev/null >terminal.txt 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string shown = FileText(folder / "terminal.txt");
    EXPECT_NE(shown.find("Rendered 2 of 2 files"), std::string::npos) << shown;
    EXPECT_TRUE(fs::exists(folder / "out" / "b.tga"));
}

}  // namespace
}  // namespace zirvane
