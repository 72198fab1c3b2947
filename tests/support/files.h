// Files and folders for the tests that read and write them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/formats/file_io.h"

namespace zirvane::testing {

// An empty folder of the test's own: CTest runs tests side by side.
inline std::filesystem::path TestFolder()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("zirvane_" + std::string(test->test_suite_name()) + "_" + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A path in the test run's scratch folder.
inline std::string TempPath(const std::string& name)
{
    return std::string(::testing::TempDir()) + "zirvane_" + name;
}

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
