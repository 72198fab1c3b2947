// Helpers for the listing, command-line and library tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/formats/listing.h"
#include "engine/formats/texture_file.h"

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

// The bytes a listing builds to; a failed build fails the test.
inline std::vector<std::uint8_t> Built(const std::string& listing, const std::string& folder = "")
{
    const BuiltTexture built = BuildTexture(listing, folder);
    EXPECT_FALSE(built.error) << built.error->line << ":" << built.error->column << ": " << built.error->message
                              << "\n" << listing.substr(0, 400);
    return built.file;
}

// Lines of hex digits for a hex= block.
inline std::string HexLines(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
        if (i % 40 == 39 || i + 1 == bytes.size())
            text += "\n";
    }
    return text;
}

}  // namespace zirvane::testing
