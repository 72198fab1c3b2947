// Files and folders for the tests that read and write them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "engine/formats/file_io.h"

namespace zirvane::testing {

// A folder of this test process's own, removed when the process ends: the
// test programs of the other builds and of other checkouts run at the same
// time, and under fixed names they would delete and read each other's files.
inline const std::filesystem::path& ScratchFolder()
{
    struct Folder {
        std::filesystem::path path =
            std::filesystem::path(::testing::TempDir()) / ("zirvane_" + std::to_string(::getpid()));
        Folder()
        {
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// An empty folder of the test's own.
inline std::filesystem::path TestFolder()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        ScratchFolder() / (std::string(test->test_suite_name()) + "_" + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A path in the process's scratch folder.
inline std::string TempPath(const std::string& name) { return (ScratchFolder() / name).string(); }

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path.string(), bytes, 1 << 26)) << path;
    return bytes;
}

inline std::string FileText(const std::filesystem::path& path)
{
    const auto bytes = FileBytes(path);
    return {bytes.begin(), bytes.end()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Special files made in a test's own folder, never the system's under /dev:
// a test that fails without its fix would replace those. Device nodes need
// root; MakeDevice says whether it could make one.
inline void MakeFifo(const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << path; }

inline bool MakeDevice(const std::filesystem::path& path, unsigned major, unsigned minor)
{
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(major, minor)) == 0;
}
// The numbers of the null, zero and full devices.
inline constexpr unsigned kMemoryDevices = 1, kNullDevice = 3, kZeroDevice = 5, kFullDevice = 7;

// A bound Unix socket at `path`; the descriptor, to close when done.
inline int MakeSocket(const std::filesystem::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    EXPECT_LT(name.size(), sizeof address.sun_path);
    name.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    return fd;
}

inline bool IsRoot() { return ::geteuid() == 0; }

}  // namespace zirvane::testing
