// Reading and writing files that are not what they seem: special files,
// links, long names, files of other owners and modes, and the text messages
// make of their names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/formats/file_io.h"
#include "engine/formats/quoting.h"
#include "support/files.h"

namespace zirvane {
namespace {

namespace fs = std::filesystem;
using testing::FileText;
using testing::TestFolder;
using testing::WriteFile;

const std::vector<std::uint8_t> kNew{'n', 'e', 'w'};

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A temporary short folder for sockets, whose paths may be 107 bytes at most.
struct SocketFolder {
    std::string path;
    SocketFolder()
    {
        char name[] = "/tmp/zirvane-sockets-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~SocketFolder() { fs::remove_all(path); }
};

TEST(AtomicWrite, ReplacesOnlyRegularFilesAndRefusesEveryOtherTarget)
{
    const fs::path folder = TestFolder();
    testing::MakeFifo(folder / "fifo");
    fs::create_directory(folder / "folder");
    fs::create_symlink("fifo", folder / "link to fifo");
    const SocketFolder sockets;
    const int socket = testing::MakeSocket(sockets.path + "/s");
    struct Case { fs::path target; const char* reason; };
    std::vector<Case> cases = {{folder / "fifo", kNotARegularFile},
                               {folder / "folder", kIsAFolder},
                               {folder / "link to fifo", kNotARegularFile},
                               {sockets.path + "/s", kNotARegularFile}};
    // The devices /dev/null and /dev/full stand for, as nodes of our own.
    if (testing::MakeDevice(folder / "null", testing::kMemoryDevices, testing::kNullDevice) &&
        testing::MakeDevice(folder / "full", testing::kMemoryDevices, testing::kFullDevice)) {
        cases.push_back({folder / "null", kNotARegularFile});
        cases.push_back({folder / "full", kNotARegularFile});
    }
    for (const Case& c : cases) {
        const auto before = fs::symlink_status(c.target).type();
        const FileReport report = WriteFileAtomically(c.target.string(), kNew);
        EXPECT_FALSE(report.ok) << c.target;
        EXPECT_EQ(report.text, kCreationFailed) << c.target;
        EXPECT_EQ(report.reason, c.reason) << c.target;
        EXPECT_EQ(fs::symlink_status(c.target).type(), before) << c.target << " is still what it was";
    }
    ::close(socket);
    EXPECT_EQ(Names(folder), (testing::IsRoot() ? std::vector<std::string>{"fifo", "folder", "full", "link to fifo", "null"}
                                                : std::vector<std::string>{"fifo", "folder", "link to fifo"}))
        << "no temporary is left";
}

TEST(AtomicWrite, KeepsModesAndWritesThroughLinks)
{
    const fs::path folder = TestFolder();
    fs::create_directory(folder / "elsewhere");
    WriteFile(folder / "elsewhere" / "target.pxw", "old");
    fs::create_symlink("elsewhere/target.pxw", folder / "link.pxw");
    fs::create_symlink("link.pxw", folder / "link to link.pxw");
    fs::create_symlink("elsewhere/not yet.pxw", folder / "dangling.pxw");
    WriteFile(folder / "private.pxw", "old");
    ::chmod((folder / "private.pxw").c_str(), 0600);
    WriteFile(folder / "shared.pxw", "old");
    ::chmod((folder / "shared.pxw").c_str(), 0664);

    for (const char* name : {"private.pxw", "shared.pxw", "link.pxw", "link to link.pxw", "dangling.pxw", "new.pxw"})
        ASSERT_TRUE(WriteFileAtomically((folder / name).string(), kNew).ok) << name;
    struct stat st;
    ASSERT_EQ(::stat((folder / "private.pxw").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat((folder / "shared.pxw").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    // A new file gets what the umask leaves of 0666, as any program's would.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_EQ(::stat((folder / "new.pxw").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);

    for (const char* link : {"link.pxw", "link to link.pxw", "dangling.pxw"})
        EXPECT_TRUE(fs::is_symlink(folder / link)) << link << " stays a link";
    EXPECT_EQ(FileText(folder / "elsewhere" / "target.pxw"), "new");
    EXPECT_EQ(FileText(folder / "elsewhere" / "not yet.pxw"), "new");
    EXPECT_EQ(Names(folder / "elsewhere"), (std::vector<std::string>{"not yet.pxw", "target.pxw"}));
}

TEST(AtomicWrite, NamesOfEveryLengthAndLeftoversOfAKilledSave)
{
    const fs::path folder = TestFolder();
    // 255 bytes is the most a file name may have; a temporary named after it would pass that.
    for (std::size_t length : {1u, 200u, 241u, 250u, 255u}) {
        const std::string name(length, 'n');
        EXPECT_TRUE(WriteFileAtomically((folder / name).string(), kNew).ok) << length;
        EXPECT_EQ(FileText(folder / name), "new") << length;
    }
    // A name of the temporaries' form that is taken already is left alone.
    const std::string taken = ".zirvane-000000000000.tmp";
    EXPECT_TRUE(IsSaveLeftover(taken));
    WriteFile(folder / taken, "leftover");
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(WriteFileAtomically((folder / "again.tga").string(), kNew).ok);
    EXPECT_EQ(FileText(folder / taken), "leftover");
    for (const std::string& name : Names(folder))
        EXPECT_TRUE(name == taken || !IsSaveLeftover(name)) << name;
    for (const char* name : {"x.tga", ".x.tga.tmp", ".zirvane-00000000000g.tmp", ".zirvane-0000.tmp", "zirvane-000000000000.tmp"})
        EXPECT_FALSE(IsSaveLeftover(name)) << name;
}

TEST(AtomicWrite, ReasonsForFailedWrites)
{
    const fs::path folder = TestFolder();
    EXPECT_EQ(WriteFileAtomically((folder / "no" / "x.pxw").string(), kNew).reason, kNoSuchFolder);
    WriteFile(folder / "plain", "x");
    EXPECT_EQ(WriteFileAtomically((folder / "plain" / "x.pxw").string(), kNew).reason, kNoSuchFolder);
    if (testing::IsRoot() && testing::MakeDevice(folder / "full", testing::kMemoryDevices, testing::kFullDevice)) {
        // The full device as standard output: every write fails with ENOSPC.
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open((folder / "full").c_str(), O_WRONLY);
            ::dup2(fd, STDOUT_FILENO);
            const FileReport report = WriteStandardOutput("text");
            ::_exit(!report.ok && report.reason == "No space left on device" ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST(FileRead, RefusesEveryFileButARegularOneWithoutWaiting)
{
    const fs::path folder = TestFolder();
    testing::MakeFifo(folder / "fifo");
    fs::create_directory(folder / "folder");
    fs::create_symlink("fifo", folder / "link to fifo");
    WriteFile(folder / "long", std::string(101, 'x'));
    WriteFile(folder / "fits", std::string(100, 'x'));
    const SocketFolder sockets;
    const int socket = testing::MakeSocket(sockets.path + "/s");
    struct Case { fs::path path; ReadResult result; const char* reason; };
    std::vector<Case> cases = {
        {folder / "fifo", ReadResult::Failed, kNotARegularFile},
        {folder / "link to fifo", ReadResult::Failed, kNotARegularFile},
        {folder / "folder", ReadResult::Failed, kIsAFolder},
        {folder / "missing", ReadResult::Failed, kNoSuchFile},
        {folder / "fits" / "below", ReadResult::Failed, kNoSuchFile},
        {sockets.path + "/s", ReadResult::Failed, kNotARegularFile},
        {folder / "long", ReadResult::TooLong, ""},
        {folder / "fits", ReadResult::Read, ""},
    };
    // The zero device, which a reader would read for ever.
    if (testing::MakeDevice(folder / "zero", testing::kMemoryDevices, testing::kZeroDevice))
        cases.push_back({folder / "zero", ReadResult::Failed, kNotARegularFile});
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes{1, 2, 3};
        const FileRead read = ReadFileBytes(c.path.string(), bytes, 100);
        EXPECT_EQ(read.result, c.result) << c.path;
        EXPECT_EQ(read.reason, c.reason) << c.path;
        EXPECT_EQ(bytes.size(), c.result == ReadResult::Read ? 100u : 3u) << c.path << ": bytes change only on a read";
    }
    ::close(socket);
}

TEST(FileRead, AFileWithoutPermissionSaysSo)
{
    const fs::path folder = TestFolder();
    WriteFile(folder / "secret", "x");
    ::chmod((folder / "secret").c_str(), 0);
    const auto reason = [&] {
        std::vector<std::uint8_t> bytes;
        return ReadFileBytes((folder / "secret").string(), bytes, 10).reason;
    };
    if (!testing::IsRoot()) {
        EXPECT_EQ(reason(), kPermissionDenied);
        return;
    }
    // Root reads any file: a child that has become nobody reads as other users do.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && reason() == kPermissionDenied ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(MessageText, OutsideTextIsBoundedAndEscaped)
{
    const std::string longText(10'000'000, 'a');
    struct Case { std::string text, shown, quoted; };
    const Case cases[] = {
        {"logo.raw", "logo.raw", "\"logo.raw\""},
        {"", "", "\"\""},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07", "\"\\x1b[2J\\x1b]0;owned\\x07\""},
        {"tab\there\nnew\rline\x7f", "tab\\x09here\\x0anew\\x0dline\\x7f", "\"tab\\x09here\\x0anew\\x0dline\\x7f\""},
        {"a \"quoted\" \\ word", "a \"quoted\" \\\\ word", "\"a \\\"quoted\\\" \\\\ word\""},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
        // C1 controls (U+009B is a terminal's CSI), stray and overlong bytes.
        {"\xc2\x9b" "2J \xff \xc0\xaf \xed\xa0\x80", "\\xc2\\x9b2J \\xff \\xc0\\xaf \\xed\\xa0\\x80",
         "\"\\xc2\\x9b2J \\xff \\xc0\\xaf \\xed\\xa0\\x80\""},
        {longText, std::string(80, 'a') + "...", "\"" + std::string(80, 'a') + "...\""},
        // A cut falls between characters, never inside one.
        {std::string(79, 'a') + "\xc3\xa9", std::string(79, 'a') + "...", "\"" + std::string(79, 'a') + "...\""},
        {std::string(80, '\x1b'), [] { std::string s; for (int i = 0; i < 80; ++i) s += "\\x1b"; return s; }(),
         [] { std::string s = "\""; for (int i = 0; i < 80; ++i) s += "\\x1b"; return s + "\""; }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown(c.text), c.shown) << c.text.substr(0, 90);
        EXPECT_EQ(Quoted(c.text), c.quoted) << c.text.substr(0, 90);
    }
}

TEST(FileIdentity, OneFileHoweverItsPathIsSpelled)
{
    const fs::path folder = TestFolder();
    WriteFile(folder / "in.pxw", "x");
    WriteFile(folder / "other.pxw", "x");
    fs::create_symlink("in.pxw", folder / "link.pxw");
    fs::create_hard_link(folder / "in.pxw", folder / "hard.pxw");
    const auto in = IdentityOf((folder / "in.pxw").string());
    ASSERT_TRUE(in);
    for (const fs::path& same : {folder / "." / "in.pxw", folder / "link.pxw", folder / "hard.pxw",
                                 folder / ".." / folder.filename() / "in.pxw"})
        EXPECT_EQ(IdentityOf(same.string()), in) << same;
    EXPECT_NE(IdentityOf((folder / "other.pxw").string()), in);
    EXPECT_FALSE(IdentityOf((folder / "missing.pxw").string()));
}

}  // namespace
}  // namespace zirvane
