// The command line given hostile paths and files: special files as inputs and
// outputs, outputs that are their own inputs, names that ask for another
// format, listings that reach out of their folder, and messages that must say
// what went wrong without repeating a hostile name as it stands.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "cli_support.h"
#include "engine/formats/layer_image.h"
#include "engine/formats/listing.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "engine/formats/quoting.h"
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
using testing::TestFolder;
using testing::WriteFile;

const std::string kListing = "plasma layer=0 channel=R xsines=3 ysines=2\ninvert layer=1\nmix layer=2 layer2=0 amount=90\n";

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(CommandLineFiles, WritesOnlyOverRegularFilesOrToStandardOutput)
{
    const fs::path folder = TestFolder();
    const auto file = Built(kListing);
    WriteFile(folder / "t.pxw", file);
    WriteFile(folder / "l.pxt", kListing);
    const auto engine = Loaded(file);
    testing::MakeFifo(folder / "fifo.tga");
    // What /dev/stdout is when the output goes to a pipe: a link to a FIFO.
    fs::create_symlink("fifo.tga", folder / "stdout.tga");
    std::vector<std::string> targets{"fifo.tga", "stdout.tga"};
    if (testing::MakeDevice(folder / "null.tga", testing::kMemoryDevices, testing::kNullDevice) &&
        testing::MakeDevice(folder / "full.tga", testing::kMemoryDevices, testing::kFullDevice))
        targets.insert(targets.end(), {"null.tga", "full.tga"});
    for (const std::string& target : targets) {
        const auto type = fs::status(folder / target).type();
        for (const char* command : {"render t.pxw -o ", "normalmap t.pxw -o ", "build l.pxt -o ",
                                    "pack t.pxw --r 0.R --g 0.G --b 0.B -o "}) {
            const CliRun run = Cli(folder, command + target);
            EXPECT_EQ(run.status, 1) << command << target;
            EXPECT_NE(run.err.find(target + ": File creation failed! (Not a regular file)\n"), std::string::npos)
                << command << target << "\n" << run.err;
            EXPECT_EQ(fs::status(folder / target).type(), type) << command << target << " is still what it was";
        }
    }
    EXPECT_TRUE(fs::is_symlink(folder / "stdout.tga"));

    // "-" is standard output, where no extension tells the format.
    struct Case { std::string arguments; std::vector<std::uint8_t> out; };
    const Case toOutput[] = {
        {"render t.pxw -o - --format png --layer 2", PngBytes(engine->pixels(2))},
        {"render t.pxw -o - --format TGA", TargaBytes(engine->pixels(0))},
        {"render t.pxw -o - --format dds --layer 1", LayerImageBytes(engine->pixels(1), OutputFormat::Dds)},
        {"normalmap t.pxw -o - --format png", NormalMapBytes(engine->pixels(0), {}, OutputFormat::Png)},
        {"build l.pxt -o -", file},
    };
    for (const Case& c : toOutput) {
        const CliRun run = Cli(folder, c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
        EXPECT_TRUE(Bytes(run.out) == c.out) << c.arguments;
    }
    for (const char* needsFormat : {"render t.pxw -o -", "normalmap t.pxw -o -", "render t.pxw -o - --format png --layer all"}) {
        const CliRun run = Cli(folder, needsFormat);
        EXPECT_EQ(run.status, 2) << needsFormat;
        EXPECT_TRUE(run.out.empty()) << needsFormat;
    }
    EXPECT_FALSE(fs::exists(folder / "-"));
}

TEST(CommandLineFiles, NeverWritesOverItsOwnInput)
{
    const fs::path folder = TestFolder();
    const auto file = Built(kListing);
    // Texture files may have any name, an image's too.
    for (const char* name : {"in.pxw", "in.tga", "in.png", "b.tga"})
        WriteFile(folder / name, file);
    fs::create_symlink("in.tga", folder / "link.tga");
    fs::create_hard_link(folder / "in.tga", folder / "hard.tga");
    fs::create_directory(folder / "art");
    WriteFile(folder / "art" / "l.pxt", kListing);
    WriteFile(folder / "art" / "pic.raw", std::vector<std::uint8_t>(kPictureBytes, 0x5A));
    WriteFile(folder / "art" / "p.pxt", "picture file=pic.raw\n");
    // The test's folder as seen from its parent: another spelling of ".".
    const std::string self = "../" + folder.filename().string();
    const std::string cases[] = {
        "render in.tga -o in.tga",
        "render in.tga -o ./in.tga",
        "render in.tga -o link.tga",
        "render in.tga -o hard.tga",
        "render link.tga -o " + self + "/in.tga",
        "render in.tga --out-dir .",
        "render in.pxw in.png --out-dir . --layer 1 --format png",  // in.pxw would write in.png
        "render in.tga --out-dir " + self,
        "normalmap in.png -o in.png",
        "normalmap in.png -o ./in.png --format png",
        "pack in.png -o in.png --r 1.R --g 2.G --b 0.B",
        "pack link.tga -o hard.tga --r 1.R --g 2.G --b 0.B --a 0.G",
        "build art/l.pxt -o art/l.pxt",
        "build art/l.pxt -o art/../art/l.pxt",
        "build art/p.pxt -o art/pic.raw",
    };
    for (const std::string& arguments : cases) {
        const CliRun run = Cli(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find(" itself: writing it would destroy it"), std::string::npos) << arguments << "\n" << run.err;
    }
    // A texture file's own name is no image name: refused before anything is read, too.
    EXPECT_EQ(Cli(folder, "render in.pxw -o in.pxw").status, 2);
    for (const char* name : {"in.pxw", "in.tga", "in.png", "b.tga"})
        EXPECT_EQ(FileBytes(folder / name), file) << name;
    EXPECT_EQ(FileText(folder / "art" / "l.pxt"), kListing);
    EXPECT_EQ(FileBytes(folder / "art" / "pic.raw"), std::vector<std::uint8_t>(kPictureBytes, 0x5A));
    EXPECT_TRUE(fs::is_symlink(folder / "link.tga"));
}

TEST(CommandLineFiles, DumpReportsOutputThatCannotBeWritten)
{
    const fs::path folder = TestFolder();
    WriteFile(folder / "t.pxw", Built(kListing));
    std::vector<std::pair<std::string, std::string>> cases{{">&-", "(Not open)"}};
    if (testing::MakeDevice(folder / "full", testing::kMemoryDevices, testing::kFullDevice))
        cases.push_back({">full", "(No space left on device)"});
    for (const auto& [output, reason] : cases) {
        const CliRun run = Cli(folder, "dump t.pxw", output);
        EXPECT_EQ(run.status, 1) << output;
        EXPECT_EQ(run.err, "zirvane-cli: Could not write to standard output " + reason + "\n") << output;
    }
}

TEST(CommandLineFiles, TheOutputNamesExtensionDecidesTheFormat)
{
    const fs::path folder = TestFolder();
    const auto file = Built(kListing);
    WriteFile(folder / "t.pxw", file);
    const auto engine = Loaded(file);
    struct Case { std::string arguments, written; std::vector<std::uint8_t> bytes; };
    const Case written[] = {
        {"render t.pxw -o a.png", "a.png", PngBytes(engine->pixels(0))},
        {"render t.pxw -o a.TGA --layer 1", "a.TGA", TargaBytes(engine->pixels(1))},
        {"render t.pxw -o a.dds", "a.dds", LayerImageBytes(engine->pixels(0), OutputFormat::Dds)},
        {"render t.pxw -o b.png --format png", "b.png", PngBytes(engine->pixels(0))},
        {"render t.pxw --out-dir dds --format dds --layer 2", "dds/t.dds", LayerImageBytes(engine->pixels(2), OutputFormat::Dds)},
        {"render t.pxw --out-dir tga", "tga/t.tga", TargaBytes(engine->pixels(0))},
        {"normalmap t.pxw -o n.tga", "n.tga", NormalMapBytes(engine->pixels(0), {}, OutputFormat::Targa)},
        {"normalmap t.pxw -o n.PNG", "n.PNG", NormalMapBytes(engine->pixels(0), {}, OutputFormat::Png)},
        {"normalmap t.pxw -o n.dds", "n.dds", NormalMapDdsBytes(engine->pixels(0), {})},
    };
    for (const Case& c : written) {
        const CliRun run = Cli(folder, c.arguments);
        ASSERT_EQ(run.status, 0) << c.arguments << "\n" << run.err;
        EXPECT_TRUE(FileBytes(folder / c.written) == c.bytes) << c.arguments;
    }
    struct Refusal { const char* arguments; const char* message; };
    const Refusal refused[] = {
        {"render t.pxw -o x.jpg", "unknown output extension \".jpg\": use .tga, .png or .dds"},
        {"render t.pxw -o x", "the output name has no extension: use .tga, .png or .dds"},
        {"render t.pxw -o x.png --format tga", "--format tga contradicts the extension of \"x.png\", which writes png"},
        {"render t.pxw -o x.tga --format dds", "--format dds contradicts the extension of \"x.tga\", which writes tga"},
        {"normalmap t.pxw -o x.jpg", "unknown output extension \".jpg\": use .tga, .png or .dds"},
        {"normalmap t.pxw -o x.tga --format png", "--format png contradicts the extension of \"x.tga\", which writes tga"},
    };
    for (const Refusal& r : refused) {
        const CliRun run = Cli(folder, r.arguments);
        EXPECT_EQ(run.status, 2) << r.arguments;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("zirvane-cli: ") + r.message) << r.arguments;
    }
    for (const char* name : {"x.jpg", "x", "x.png", "x.tga"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
}

TEST(CommandLineFiles, SpecialFilesAsInputsAreRefusedWithoutWaiting)
{
    const fs::path folder = TestFolder();
    const auto file = Built(kListing);
    for (const char* name : {"t0.pxw", "t1.pxw", "t2.pxw"})
        WriteFile(folder / name, file);
    testing::MakeFifo(folder / "fifo.pxw");
    testing::MakeFifo(folder / "fifo.pxt");
    testing::MakeFifo(folder / "fifo.raw");
    WriteFile(folder / "p.pxt", "picture file=fifo.raw\n");
    WriteFile(folder / "q.pxt", "clear\ntrailing file=fifo.raw\n");
    std::vector<std::string> inputs{"fifo.pxw"};
    if (testing::MakeDevice(folder / "zero.pxw", testing::kMemoryDevices, testing::kZeroDevice))
        inputs.push_back("zero.pxw");
    for (const std::string& input : inputs) {
        struct Case { std::string arguments, message; };
        const Case cases[] = {
            {"render " + input + " -o a.tga", "zirvane-cli: " + input + ": File is not an PXW! (Not a regular file)\n"},
            {"dump " + input, "zirvane-cli: " + input + ": File is not an PXW! (Not a regular file)\n"},
            {"normalmap " + input + " -o n.png", "zirvane-cli: " + input + ": File is not an PXW! (Not a regular file)\n"},
            {"pack " + input + " -o p.dds --r 0.R --g 1.G --b 2.B",
             "zirvane-cli: " + input + ": File is not an PXW! (Not a regular file)\n"},
        };
        for (const Case& c : cases) {
            const CliRun run = Cli(folder, c.arguments);
            EXPECT_EQ(run.status, 1) << c.arguments;
            EXPECT_EQ(run.err, c.message) << c.arguments;
        }
        // One such file in a batch: every other file still renders.
        const CliRun batch = Cli(folder, "render t0.pxw " + input + " t1.pxw t2.pxw --out-dir out");
        EXPECT_EQ(batch.status, 1) << input;
        EXPECT_EQ(batch.err, "zirvane-cli: " + input + ": File is not an PXW! (Not a regular file)\n");
        for (const char* name : {"t0.tga", "t1.tga", "t2.tga"})
            EXPECT_TRUE(fs::exists(folder / "out" / name)) << name;
    }
    struct Case { const char* arguments; const char* message; };
    const Case listings[] = {
        {"build fifo.pxt -o x.pxw", "zirvane-cli: cannot read the listing fifo.pxt: Not a regular file\n"},
        {"build p.pxt -o x.pxw", "p.pxt:1:14: cannot read \"fifo.raw\": Not a regular file\n"},
        {"build q.pxt -o x.pxw", "q.pxt:2:15: cannot read \"fifo.raw\": Not a regular file\n"},
    };
    for (const Case& c : listings) {
        const CliRun run = Cli(folder, c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.err, c.message) << c.arguments;
    }
    EXPECT_FALSE(fs::exists(folder / "x.pxw"));
    // Standard input only where "-" says so; a terminal or pipe there is read as it comes.
    EXPECT_EQ(Cli(folder, "build - -o x.pxw <t0.pxw").status, 1);
    EXPECT_EQ(Cli(folder, "build - -o x.pxw <p.pxt").err, "-:1:14: cannot read \"fifo.raw\": Not a regular file\n");
}

TEST(CommandLineFiles, ListingsReadFilesOnlyInsideTheirFolderUnlessAllowed)
{
    const fs::path folder = TestFolder();
    fs::create_directories(folder / "art" / "inner");
    const std::vector<std::uint8_t> picture(kPictureBytes, 0x3C), secret(kPictureBytes, 0x77);
    WriteFile(folder / "art" / "inner" / "pic.raw", picture);
    WriteFile(folder / "secret.raw", secret);
    fs::create_symlink("../secret.raw", folder / "art" / "link.raw");
    fs::create_symlink(folder / "art" / "inner" / "pic.raw", folder / "art" / "inside.raw");
    const auto listing = [](const std::string& path) { return "picture file=\"" + path + "\"\n"; };
    struct Case { std::string file; bool builds; std::string message; };
    const Case cases[] = {
        {"inner/pic.raw", true, ""},
        {"inner/../inner/pic.raw", true, ""},
        {"./inside.raw", true, ""},
        {"../secret.raw", false, "\"../secret.raw\" is outside the listing's folder: file= reads only files inside it"},
        {"inner/../../secret.raw", false,
         "\"inner/../../secret.raw\" is outside the listing's folder: file= reads only files inside it"},
        {"link.raw", false, "\"link.raw\" is outside the listing's folder: file= reads only files inside it"},
        {(folder / "secret.raw").string(), false,
         Quoted((folder / "secret.raw").string()) + " is an absolute path: file= reads only files inside the listing's folder"},
        {"/proc/self/environ", false,
         "\"/proc/self/environ\" is an absolute path: file= reads only files inside the listing's folder"},
    };
    const std::string hint = " (build --allow-outside-files reads files anywhere)\n";
    for (const Case& c : cases) {
        WriteFile(folder / "art" / "l.pxt", listing(c.file));
        const CliRun run = Cli(folder, "build art/l.pxt -o out.pxw");
        EXPECT_EQ(run.status, c.builds ? 0 : 1) << c.file;
        if (!c.builds) {
            EXPECT_EQ(run.err, "art/l.pxt:1:15: " + c.message + hint) << c.file;
        }
        fs::remove(folder / "out.pxw");
        // Asked for, any file is read.
        const CliRun allowed = Cli(folder, "build art/l.pxt -o out.pxw --allow-outside-files");
        EXPECT_EQ(allowed.status, c.file == "/proc/self/environ" ? 1 : 0) << c.file << "\n" << allowed.err;
    }
    WriteFile(folder / "art" / "l.pxt", listing("../secret.raw"));
    ASSERT_EQ(Cli(folder, "build art/l.pxt -o out.pxw --allow-outside-files").status, 0);
    std::vector<std::uint8_t> record{40, 0, 0, 0, 0, 0, 0, 0, 0};
    record.insert(record.end(), secret.begin(), secret.end());
    EXPECT_EQ(FileBytes(folder / "out.pxw"), testing::Pxw(1, {record}));

    // A listing on standard input has no folder of its own: the working folder is it.
    WriteFile(folder / "stdin.pxt", listing("art/inner/pic.raw"));
    EXPECT_EQ(Cli(folder, "build - -o in.pxw <stdin.pxt").status, 0);
    WriteFile(folder / "art" / "stdin.pxt", listing("../secret.raw"));
    const CliRun outside = Cli(folder / "art", "build - -o in.pxw <stdin.pxt");
    EXPECT_EQ(outside.status, 1);
    EXPECT_EQ(outside.err, "-:1:15: \"../secret.raw\" is outside the listing's folder: file= reads only files inside it" + hint);
}

TEST(CommandLineFiles, ListingsAndStandardInputAreBounded)
{
    const fs::path folder = TestFolder();
    std::string big = "clear\n";
    big.resize(kLongestListing + 1, '\n');
    WriteFile(folder / "big.pxt", big);
    const CliRun fromFile = Cli(folder, "build big.pxt -o x.pxw");
    EXPECT_EQ(fromFile.status, 1);
    EXPECT_EQ(fromFile.err, "zirvane-cli: big.pxt: a listing is at most 16 MiB long\n");
    const CliRun fromInput = Cli(folder, "build - -o x.pxw <big.pxt");
    EXPECT_EQ(fromInput.status, 1);
    EXPECT_EQ(fromInput.err, "zirvane-cli: standard input: a listing is at most 16 MiB long\n");
    EXPECT_FALSE(fs::exists(folder / "x.pxw"));
    big.pop_back();
    WriteFile(folder / "big.pxt", big);
    EXPECT_EQ(Cli(folder, "build - -o x.pxw <big.pxt").status, 0);
}

TEST(CommandLineFiles, MessagesSayWhatWentWrongAndShowNamesEscaped)
{
    const fs::path folder = TestFolder();
    fs::create_directory(folder / "folder.pxw");
    WriteFile(folder / "secret.pxw", Built(kListing));
    ::chmod((folder / "secret.pxw").c_str(), 0);
    // Root reads every file: the runs that need a refusal run as nobody.
    const std::string asUser = testing::IsRoot() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string cli = std::string("'") + ZIRVANE_CLI + "'";
    struct Case { std::string arguments, message; };
    const Case cases[] = {
        {"render missing.pxw -o a.tga", "zirvane-cli: missing.pxw: File is not an PXW! (No such file)\n"},
        {"render folder.pxw -o a.tga", "zirvane-cli: folder.pxw: File is not an PXW! (Is a folder)\n"},
        {"dump folder.pxw", "zirvane-cli: folder.pxw: File is not an PXW! (Is a folder)\n"},
        {"build folder.pxw -o a.pxw", "zirvane-cli: cannot read the listing folder.pxw: Is a folder\n"},
        {"render '\x1b[31mred\x1b[0m.pxw' -o a.tga",
         "zirvane-cli: \\x1b[31mred\\x1b[0m.pxw: File is not an PXW! (No such file)\n"},
        {"render " + std::string(100000, 'n') + ".pxw -o a.tga",
         "zirvane-cli: " + std::string(80, 'n') + "...: File is not an PXW! (File name too long)\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = Cli(folder, c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.substr(0, 80);
        EXPECT_EQ(run.err, c.message) << c.arguments.substr(0, 80);
    }
    const std::string denied = "cd '" + folder.string() + "' && " + asUser + cli + " dump secret.pxw 2>&1";
    FILE* pipe = ::popen(denied.c_str(), "r");
    char text[256] = {};
    const std::size_t got = std::fread(text, 1, sizeof text - 1, pipe);
    ::pclose(pipe);
    EXPECT_EQ(std::string(text, got), "zirvane-cli: secret.pxw: File is not an PXW! (Permission denied)\n");

    // A listing's words are shown escaped and cut short too.
    WriteFile(folder / "l.pxt", "\x1b]0;owned\x07 layer=1\n");
    EXPECT_EQ(Cli(folder, "build l.pxt -o a.pxw").err, "l.pxt:1:1: unknown operation \"\\x1b]0;owned\\x07\"\n");
    WriteFile(folder / "l.pxt", "clear layer=" + std::string(100000, '9') + "\n");
    EXPECT_EQ(Cli(folder, "build l.pxt -o a.pxw").err,
              "l.pxt:1:13: layer must be a layer 0-3, not \"" + std::string(80, '9') + "...\"\n");
    // And the arguments the parser turns away.
    const CliRun badArgument = Cli(folder, "render a.pxw --out-dir o --layer '\x1b[2J" + std::string(5000, 'x') + "'");
    EXPECT_EQ(badArgument.status, 2);
    EXPECT_EQ(badArgument.err.find('\x1b'), std::string::npos);
    EXPECT_LT(badArgument.err.find('\n'), std::size_t(500));
}

TEST(CommandLineFiles, ListingsWithoutRecordsAreRefusedAndOldMacLineEndsRead)
{
    const fs::path folder = TestFolder();
    struct Case { const char* listing; int status; std::string err; std::vector<std::uint8_t> file; };
    const Case cases[] = {
        {"", 1, "l.pxt:1:1: the listing has no records: a texture needs at least one\n", {}},
        {"# nothing here\n\n", 1, "l.pxt:3:1: the listing has no records: a texture needs at least one\n", {}},
        {"# old Mac\rclear layer=1\rinvert layer=1\r", 0, "",
         testing::Pxw(2, {testing::FileRecord(Opcode::Clear, {1}), testing::FileRecord(Opcode::Invert, {1})})},
        {"clear layer=1\r\r\nclear layer=2\n\rclear layer=3", 0, "",
         testing::Pxw(3, {testing::FileRecord(Opcode::Clear, {1}), testing::FileRecord(Opcode::Clear, {2}),
                          testing::FileRecord(Opcode::Clear, {3})})},
        {"clear layer=1\rclear layer=9\r", 1, "l.pxt:2:13: layer must be a layer 0-3, not \"9\"\n", {}},
        // Block size 0 builds, as it loads: to nothing, which the build says.
        {"subplasma blocksize=0 seed=5\rinvert", 0,
         "l.pxt:1:1: warning: this subplasma record vanishes on load: block size 0 draws nothing\n",
         testing::Pxw(2, {testing::FileRecord(Opcode::Subplasma, {0, 0, 0, 0, 0, 0, 5}), testing::FileRecord(Opcode::Invert, {0})})},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "l.pxt", c.listing);
        const CliRun run = Cli(folder, "build l.pxt -o l.pxw");
        EXPECT_EQ(run.status, c.status) << c.listing;
        EXPECT_EQ(run.err, c.err) << c.listing;
        if (c.status == 0) {
            EXPECT_EQ(FileBytes(folder / "l.pxw"), c.file) << c.listing;
        }
        fs::remove(folder / "l.pxw");
    }
}

TEST(CommandLineFiles, BatchesSkipTheTemporariesOfAnInterruptedSave)
{
    const fs::path folder = TestFolder();
    WriteFile(folder / "t.pxw", Built(kListing));
    WriteFile(folder / ".zirvane-0123456789ab.tmp", "half a Targa");
    const CliRun run = Cli(folder, "render t.pxw .zirvane-0123456789ab.tmp --out-dir out");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "zirvane-cli: .zirvane-0123456789ab.tmp: skipped: a temporary file an interrupted save left\n");
    EXPECT_TRUE(fs::exists(folder / "out" / "t.tga"));
}

}  // namespace
}  // namespace zirvane
