// Hostile listings and pictures cost bounded memory and time: each case here
// would take seconds to minutes, or gigabytes, without the bounds, and takes
// milliseconds with them. The test program's TIMEOUT is the guard on time;
// memory is counted by the program's own operator new.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "allocations.h"
#include "engine/formats/listing.h"
#include "engine/formats/png.h"
#include "support/files.h"

namespace zirvane {
namespace {

namespace fs = std::filesystem;
using testing::TestFolder;
using testing::WriteFile;

// What building `listing` holds at most beyond the text itself.
std::size_t MostHeldBuilding(const std::string& listing, BuiltTexture& built)
{
    testing::ResetMostHeld();
    const std::size_t before = testing::BytesHeld();
    built = BuildTexture(listing, "");
    return testing::MostHeld() - before;
}

std::string Repeated(const std::string& piece, std::size_t size)
{
    std::string text;
    text.reserve(size);
    while (text.size() + piece.size() <= size)
        text += piece;
    return text;
}

TEST(ListingBounds, AStatementOfAHundredThousandWordsIsRefusedAtOnce)
{
    // Distinct names, so that no early "given twice" stops a check that looks
    // at every pair of words.
    std::string line = "clear";
    for (int i = 0; i < 100000; ++i)
        line += " k" + std::to_string(i) + "=1";
    const BuiltTexture built = BuildTexture(line, "");
    ASSERT_TRUE(built.error);
    EXPECT_EQ(built.error->message, "a statement has at most 4,096 words");
    EXPECT_EQ(built.error->line, 1);
    // The 4,097th word, after "clear" and 4,095 parameters.
    EXPECT_EQ(built.error->column, int(line.find(" k4095=") + 2));
}

TEST(ListingBounds, MemoryStaysWithinEightTimesTheListingAndLinesAreBounded)
{
    constexpr std::size_t kSize = kLongestListing;
    constexpr std::size_t kFixed = std::size_t(64) << 20;
    struct Case {
        const char* what;
        std::string listing;
        std::string error;  // empty when it builds
    };
    const Case cases[] = {
        {"line ends", "clear\n" + std::string(kSize - 6, '\n'), ""},
        {"old Mac line ends", "clear\r" + std::string(kSize - 6, '\r'), ""},
        {"comments", "clear\n" + Repeated("# a comment\n", kSize - 6), ""},
        {"statements", Repeated("invert layer=1\n", 255 * 15) + Repeated("# \n", kSize - 255 * 15), ""},
        {"a hex block of short lines", "clear\ntrailing hex=\n" + Repeated("0\n", kSize - 32) + "end\n",
         "the texture passes the 65,536 bytes its records may fill"},
        {"a base64 block", "picture base64=\n" + Repeated("AAAA\n", kSize - 32) + "end\n",
         "a picture is 8192 bytes; this base64 data holds " + std::to_string((kSize - 32) / 5 * 3)},
        {"a block without its end", "picture hex=\n" + Repeated(" \n", kSize - 16), "the hex block has no closing line \"end\""},
        {"lines of words", Repeated("clear " + Repeated("b=1 ", (std::size_t(1) << 20) - 8) + "\n", kSize),
         "a statement has at most 4,096 words"},
        {"a line of one word", "trailing hex=" + std::string(kSize - 16, '0'), "a line is at most 1 MiB (1,048,576 bytes) long"},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.listing.size(), kSize) << c.what;
        BuiltTexture built;
        const std::size_t held = MostHeldBuilding(c.listing, built);
        EXPECT_LE(held, 8 * c.listing.size() + kFixed) << c.what;
        EXPECT_EQ(built.error ? built.error->message : "", c.error) << c.what;
    }
    BuiltTexture tooLong;
    EXPECT_LE(MostHeldBuilding(std::string(kSize + 1, '\n'), tooLong), kFixed);
    ASSERT_TRUE(tooLong.error);
    EXPECT_EQ(tooLong.error->message, "a listing is at most 16 MiB long");
}

// A zlib stream of `size` zero bytes, made a megabyte at a time.
std::vector<std::uint8_t> Zeros(std::size_t size)
{
    z_stream stream{};
    deflateInit(&stream, 9);
    const std::vector<std::uint8_t> block(std::size_t(1) << 20, 0);
    std::vector<std::uint8_t> out(std::size_t(4) << 20);
    std::size_t left = size;
    do {
        const std::size_t now = std::min(left, block.size());
        left -= now;
        stream.next_in = const_cast<Bytef*>(block.data());
        stream.avail_in = uInt(now);
        do {
            if (stream.total_out + 65536 > out.size())
                out.resize(out.size() * 2);
            stream.next_out = out.data() + stream.total_out;
            stream.avail_out = uInt(out.size() - stream.total_out);
            deflate(&stream, left ? Z_NO_FLUSH : Z_FINISH);
        } while (stream.avail_out == 0 || (left == 0 && stream.avail_in > 0));
    } while (left);
    while (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        out.resize(out.size() * 2);
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = uInt(out.size() - stream.total_out);
    }
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

void AppendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    const auto bigEndian = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(std::uint8_t(v >> shift));
    };
    bigEndian(std::uint32_t(data.size()));
    const std::size_t from = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    bigEndian(std::uint32_t(crc32(0, png.data() + from, uInt(png.size() - from))));
}

// A grey PNG of width x height with the image data `idat`.
std::vector<std::uint8_t> GreyPng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& idat)
{
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(std::uint8_t(v >> shift));
    header.insert(header.end(), {8, 0, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", idat);
    AppendChunk(png, "IEND", {});
    return png;
}

TEST(PictureBounds, APngIsRefusedBeforeItsDataInflatesPastItsPixels)
{
    const fs::path folder = TestFolder();
    // 128 MiB of zeros from an eighth of a megabyte.
    const std::vector<std::uint8_t> bomb = Zeros(std::size_t(128) << 20);
    const std::size_t rows = std::size_t(256) * 257;  // a filter byte and 256 grey bytes a row
    WriteFile(folder / "fine.png", GreyPng(256, 256, Zeros(rows)));
    WriteFile(folder / "trailing.png", GreyPng(256, 256, bomb));
    WriteFile(folder / "huge.png", GreyPng(65536, 65536, bomb));
    struct Case { const char* file; std::string error; };
    const Case cases[] = {
        {"fine.png", ""},
        {"trailing.png", "\"trailing.png\" is no PNG picture (its image data is longer than its pixels)"},
        {"huge.png", "\"huge.png\" is 65536 x 65536 pixels; a picture is 256 x 256"},
    };
    for (const Case& c : cases) {
        const BuiltTexture built = BuildTexture(std::string("picture file=") + c.file, folder.string());
        EXPECT_EQ(built.error ? built.error->message : "", c.error) << c.file;
    }
    // The decoder on its own: the size is read from the header's bytes.
    std::vector<std::uint32_t> pixels;
    const PngRead huge = DecodePng(GreyPng(65536, 65536, bomb), kSide, kSide, pixels);
    EXPECT_EQ(huge.problem, PngProblem::WrongSize);
    EXPECT_EQ(huge.width, 65536);
    EXPECT_TRUE(pixels.empty());
}

}  // namespace
}  // namespace zirvane
