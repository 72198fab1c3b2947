// Listings for the listing, command-line and library tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/listing.h"
#include "engine/formats/texture_file.h"
#include "support/files.h"

namespace zirvane::testing {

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
