// Files and folders for the tests that read and write them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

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

}  // namespace zirvane::testing
