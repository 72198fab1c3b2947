// Texture listings: the dump's text, building it back byte for byte over random
// files, what people write by hand, pictures from files, and every error.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <random>
#include <span>

#include "engine/core/record_walk.h"
#include "engine/formats/listing.h"
#include "engine/formats/png.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"
#include "listing_support.h"
#include "support/records.h"

namespace zirvane {
namespace {

using testing::Built;
using testing::HexLines;
using testing::PictureRecord;
using testing::Pxw;
using testing::TestFolder;
using testing::WriteFile;

std::string Dump(const std::vector<std::uint8_t>& file)
{
    std::string listing;
    EXPECT_TRUE(DumpTexture(file, listing).ok);
    return listing;
}

// The listing without its comment lines and picture blocks.
std::string Statements(const std::string& listing)
{
    std::string kept;
    bool inBlock = false;
    std::size_t at = 0;
    while (at < listing.size()) {
        const std::size_t end = listing.find('\n', at);
        const std::string line = listing.substr(at, end - at);
        at = end + 1;
        if (inBlock) {
            inBlock = line != "end";
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        inBlock = line.find("hex=  ") != std::string::npos || line.back() == '=';
        kept += line + "\n";
    }
    return kept;
}

TEST(Listing, DumpNamesEveryParameterAndCarriesWhatReplaySkips)
{
    auto picture = PictureRecord(1, 0x102030, 0xA0B0C7, 0x01);
    auto skippedPicture = PictureRecord(5, 0, 0xFFFFFF, 0x5A);
    auto file = Pxw(9, {{2, 2, 3, 5, 17, 200, 0, 0, 1}, picture, {3, 0, 1, 14, 100, 0x00, 0x82, 0x01, 0x5A},
                        {7, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 3, 2, 9, 1, 2, 3, 4, 7}, {5, 0, 0, 7, 0, 0, 0, 0, 0},
                        {6, 4, 0, 0, 0, 0, 0, 0, 0}, skippedPicture, {37, 0, 2, 1, 2, 3, 4, 5, 6}});
    file.insert(file.end(), {6, 1, 0, 0, 0, 0, 0, 0, 0, 42});
    const std::string listing = Dump(file);
    EXPECT_EQ(Statements(listing),
              "plasma layer=2 xsines=3 ysines=5 xshift=17 yshift=200 channel=G\n"
              "picture layer=1 colour0=#102030 colour1=#A0B0C7 hex=\n"
              "cells layer=0 channel=G points=14 strength=100 seed=8520026\n"
              "raw opcode=7 bytes=1,2,3,4,5,6,7,8  # unknown opcode: replay skips it\n"
              "fractalplasma layer=3 channel=B seed=16909060 b3=9 b8=7\n"
              "raw opcode=5 bytes=0,0,7,0,0,0,0,0  # subplasma with a value it cannot take: replay skips it\n"
              "raw opcode=6 bytes=4,0,0,0,0,0,0,0  # clear with a value it cannot take: replay skips it\n"
              "raw opcode=40 bytes=5,0,0,0,255,255,255,0 hex=  # picture with a value it cannot take: replay skips it\n"
              "colorize layer=0 channel=B rmin=1 rmax=2 gmin=3 gmax=4 bmin=5 bmax=6\n"
              "trailing hex=0601000000000000002a\n");
    // A picture block is one picture row (32 bytes) to a line.
    std::string firstRow;
    for (int i = 0; i < 32; ++i)
        firstRow += "01";
    EXPECT_NE(listing.find("hex=\n  " + firstRow + "\n"), std::string::npos);
    EXPECT_EQ(Built(listing), file);

    std::string refused;
    EXPECT_EQ(DumpTexture(std::vector<std::uint8_t>{'P', 'X', 'Q', 0}, refused).text, "File is not an PXW!");
    EXPECT_EQ(DumpTexture(Pxw(2, {{6, 0, 0, 0, 0, 0, 0, 0, 0}}), refused).text,
              "File is damaged: it ends before its last filter!");
}

TEST(Listing, ARecordThatVanishesOnLoadWarnsInTheBuildAndTheDump)
{
    const std::vector<std::uint8_t> sizeZero{5, 1, 2, 0, 0, 0, 0, 9, 0};
    const auto file = Pxw(2, {sizeZero, {31, 1, 0, 0, 0, 0, 0, 0, 0}});
    const std::string listing = Dump(file);
    EXPECT_EQ(Statements(listing),
              "subplasma layer=1 channel=B blocksize=0 seed=9  # block size 0 draws nothing: the record vanishes on load\n"
              "invert layer=1\n");
    const BuiltTexture built = BuildTexture(listing, "");
    ASSERT_FALSE(built.error);
    EXPECT_EQ(built.file, file);
    ASSERT_EQ(built.warnings.size(), 1u);
    EXPECT_EQ(built.warnings[0].message, "this subplasma record vanishes on load: block size 0 draws nothing");
    EXPECT_EQ(built.warnings[0].line, 2);
    EXPECT_EQ(built.warnings[0].column, 1);
    // Loading it leaves the record out, as the warning says.
    Engine e;
    ASSERT_TRUE(LoadTextureBytes(e, file).ok);
    EXPECT_EQ(e.FilterCount, 1);

    // Block sizes 1 and 2 replay like the others, so they are named records.
    const auto small = Pxw(2, {{5, 0, 0, 1, 0, 0, 0, 3, 0}, {5, 2, 1, 2, 0, 0, 0, 0, 0}});
    EXPECT_EQ(Statements(Dump(small)), "subplasma layer=0 channel=R blocksize=1 seed=3\n"
                                       "subplasma layer=2 channel=G blocksize=2 seed=0\n");
    const BuiltTexture named = BuildTexture("subplasma blocksize=1 seed=3\nsubplasma layer=2 channel=G blocksize=2", "");
    EXPECT_FALSE(named.error);
    EXPECT_TRUE(named.warnings.empty());
    EXPECT_EQ(named.file, small);
}

// A random valid file: records from the table with fitting values, with any
// bytes, unknown opcodes, pictures (some with a layer replay skips), and at
// times bytes after the counted records.
std::vector<std::uint8_t> RandomTexture(std::mt19937& random)
{
    const auto byte = [&] { return std::uint8_t(random() & 255); };
    const auto chance = [&](int percent) { return int(random() % 100) < percent; };
    const auto rows = Operations();
    const int wanted = chance(10) ? int(random() % 256) : int(random() % 12);
    std::vector<std::uint8_t> body;
    int count = 0;
    while (count < wanted) {
        FilterRecord record{};
        const int kind = int(random() % 10);
        if (kind < 5) {
            const OperationRow& row = rows[random() % rows.size()];
            record[0] = OpcodeByte(row.opcode);
            for (int b = 0; b < 8; ++b) {
                const ByteKind k = row.bytes[b].kind;
                record[b + 1] = k == ByteKind::Layer     ? std::uint8_t(random() % 4)
                                : k == ByteKind::Channel ? std::uint8_t(random() % 3)
                                : k == ByteKind::Unused && chance(50) ? 0
                                                                      : byte();
            }
        } else if (kind < 7) {
            for (auto& b : record)
                b = byte();
        } else if (kind < 9) {
            do
                record[0] = byte();
            while (FindOperation(record[0]));
            for (int b = 1; b < kRecordSize; ++b)
                record[b] = byte();
        } else {
            record = {40, std::uint8_t(random() % 6), byte(), byte(), byte(), byte(), byte(), byte(), byte()};
        }
        const std::size_t size = RecordLength(record[0]);
        if (body.size() + size > std::size_t(kListCapacity))
            break;
        body.insert(body.end(), record.begin(), record.end());
        for (std::size_t i = kRecordSize; i < size; ++i)
            body.push_back(chance(50) ? byte() : 0);
        ++count;
    }
    if (chance(30)) {
        const std::size_t room = kListCapacity - body.size();
        const std::size_t extra = chance(80) ? random() % std::min<std::size_t>(room + 1, 40) : random() % (room + 1);
        for (std::size_t i = 0; i < extra; ++i)
            body.push_back(byte());
    }
    std::vector<std::uint8_t> file{'P', 'X', 'W', std::uint8_t(count)};
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST(Listing, DumpThenBuildGivesEveryValidFileBackByteForByte)
{
    std::vector<std::vector<std::uint8_t>> files;
    // The fullest file: 255 records, seven of them pictures, and bytes after
    // them up to the list's 65,536.
    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < 255; ++i)
        records.push_back(i % 37 == 0 ? PictureRecord(i % 4, 0x123456, 0x654321, std::uint8_t(i))
                                      : std::vector<std::uint8_t>{6, std::uint8_t(i), 0, 0, 0, 0, 0, 0, 0});
    auto fullest = Pxw(255, records);
    fullest.resize(4 + kListCapacity, 0x28);
    files.push_back(fullest);
    files.push_back({'P', 'X', 'W', 0});
    files.push_back({'P', 'X', 'W', 0, 40, 1, 2});

    std::mt19937 random(20240601);
    for (int i = 0; i < 300; ++i)
        files.push_back(RandomTexture(random));

    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = files[i];
        ASSERT_TRUE(CheckTextureBytes(file).ok) << i;
        if (file[3] == 0) {
            // Loading refuses a file that counts no records, and so does the dump.
            std::string listing;
            EXPECT_EQ(DumpTexture(file, listing).text, "Texture has 0 filters!") << i;
            continue;
        }
        const std::string listing = Dump(file);
        const BuiltTexture built = BuildTexture(listing, "");
        ASSERT_FALSE(built.error) << "file " << i << ", line " << built.error->line << ":" << built.error->column
                                  << ": " << built.error->message;
        ASSERT_EQ(built.file, file) << "file " << i;
    }
}

TEST(Listing, BuildsWhatPeopleWrite)
{
    std::vector<std::uint8_t> picture(kPictureBytes);
    for (int i = 0; i < kPictureBytes; ++i)
        picture[i] = std::uint8_t(i * 7);
    // Base64 of the first 8190 picture bytes and the last two, padded.
    std::string base64;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < picture.size(); i += 3) {
        const std::uint32_t n = picture[i] << 16 | (i + 1 < picture.size() ? picture[i + 1] << 8 : 0) |
                                (i + 2 < picture.size() ? picture[i + 2] : 0);
        base64 += alphabet[n >> 18];
        base64 += alphabet[(n >> 12) & 63];
        base64 += i + 1 < picture.size() ? alphabet[(n >> 6) & 63] : '=';
        base64 += i + 2 < picture.size() ? alphabet[n & 63] : '=';
        if (i % 57 == 54)
            base64 += "\n";
    }
    std::vector<std::uint8_t> pictureRecord{40, 2, 0x12, 0xAB, 0xFF, 0, 0, 1, 0};
    pictureRecord.insert(pictureRecord.end(), picture.begin(), picture.end());
    const std::vector<std::uint8_t> plasma{2, 0, 3, 0, 0, 0, 0, 0, 1};

    struct Case {
        const char* what;
        std::string listing;
        std::vector<std::uint8_t> file;
    };
    const Case cases[] = {
        {"comments, blank lines, CRLF and tabs", "# a texture\r\n\r\n\tplasma   xsines=3\tchannel=G  # green\r\n",
         Pxw(1, {plasma})},
        {"any order, left out is 0", "plasma channel=1 xsines=0x3", Pxw(1, {plasma})},
        {"channels by letter or number", "copy layer=3 channel=b datalayer=1 datachannel=R\nchanneltogrey channel=2",
         Pxw(2, {{23, 3, 2, 1, 0, 0, 0, 0, 0}, {21, 0, 2, 0, 0, 0, 0, 0, 0}})},
        {"a seed split most significant first, and a byte no parameter covers",
         "cells seed=0x01020304 points=255", Pxw(1, {{3, 0, 0, 255, 0, 1, 2, 3, 4}})},
        {"seed as the largest number", "subplasma blocksize=16 seed=4294967295",
         Pxw(1, {{5, 0, 0, 16, 255, 255, 255, 255, 0}})},
        {"unused bytes", "invert layer=1 b2=9 b8=0xff", Pxw(1, {{31, 1, 9, 0, 0, 0, 0, 0, 255}})},
        {"raw record", "raw bytes=1,2,3,4,5,6,7,255 opcode=13", Pxw(1, {{13, 1, 2, 3, 4, 5, 6, 7, 255}})},
        {"raw with no bytes", "raw opcode=0", Pxw(1, {{0, 0, 0, 0, 0, 0, 0, 0, 0}})},
        {"picture in a hex block", "picture layer=2 colour0=#12abFF colour1=#000001 hex=\n" + HexLines(picture) + " end \n",
         Pxw(1, {pictureRecord})},
        {"picture inline, hex", "picture colour1=#000001 colour0=#12ABFF layer=2 hex=" + HexLines(picture).substr(0, 80) +
                                    [&] {
                                        std::string rest = HexLines(picture).substr(80);
                                        std::erase(rest, '\n');
                                        return rest;
                                    }(),
         Pxw(1, {pictureRecord})},
        {"picture in a base64 block", "picture layer=2 colour0=#12ABFF colour1=#000001 base64=\n" + base64 + "\nend",
         Pxw(1, {pictureRecord})},
        {"raw picture", "raw opcode=40 bytes=2,18,171,255,0,0,1,0 base64=\n" + base64 + "\nend", Pxw(1, {pictureRecord})},
        {"trailing base64, inline", "clear layer=1\ntrailing base64=AAEC/w==", Pxw(1, {{6, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 255}})},
        {"trailing base64, no padding", "clear\ntrailing base64=AAEC", Pxw(1, {{6, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2}})},
        {"empty trailing block", "clear\ntrailing hex=\nend\n", Pxw(1, {{6, 0, 0, 0, 0, 0, 0, 0, 0}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Built(c.listing), c.file) << c.what;
}

// A 256 x 256 PNG with alpha of pixels 0xAARRGGBB.
std::vector<std::uint8_t> RgbaPng(const std::vector<std::uint32_t>& argb)
{
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t p : argb)
        rgba.insert(rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), std::uint8_t(p >> 24)});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::vector<std::uint8_t> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr));
    file.resize(size);
    return file;
}

TEST(Listing, PicturesFromRawAndPngFilesBesideTheListing)
{
    const auto folder = TestFolder();
    std::filesystem::create_directories(folder / "art dir");
    std::vector<std::uint8_t> raw(kPictureBytes);
    for (int i = 0; i < kPictureBytes; ++i)
        raw[i] = std::uint8_t(i ^ (i >> 3));
    WriteFile(folder / "art dir" / "logo.raw", raw);
    WriteFile(folder / "short.raw", std::vector<std::uint8_t>(kPictureBytes - 1));

    // A pixel laid over black by its alpha, (c A + 127) / 255, sets its bit
    // when its luma, (77 R + 150 G + 29 B) >> 8, is at least 128.
    struct Shade { std::uint32_t argb; bool set; };
    const Shade opaque[] = {{0xFFFFFFFF, true},  {0xFF000000, false}, {0xFF808080, true},  {0xFF7F7F7F, false},
                            {0xFF00FF00, true},  {0xFFFF0000, false}, {0xFF0000FF, false}, {0xFFFFFF00, true},
                            {0xFFFF00FF, false}, {0xFFFF3CFF, true},  // (255, 60, 255): luma 140
                            {0xFF00DB00, true},  {0xFF00DA00, false}};  // luma 128 and 127
    const Shade translucent[] = {{0x80FFFFFF, true},   // white at alpha 128 is grey 128
                                 {0x7FFFFFFF, false},  // and at 127 grey 127
                                 {0xA3C8C8C8, true},   // grey 200 at alpha 163: 127.8 rounds to 128
                                 {0x00FFFFFF, false}, {0x80FF3CFF, false}, {0xFFFF3CFF, true}};
    const auto paint = [](std::span<const Shade> shades, std::vector<std::uint32_t>& pixels) {
        pixels.assign(kPixels, 0);
        std::vector<std::uint8_t> bits(kPictureBytes, 0);
        for (int i = 0; i < kPixels; ++i) {
            const Shade& shade = shades[(i * 5 + i / 256) % shades.size()];
            pixels[i] = shade.argb;
            if (shade.set)
                bits[i >> 3] |= std::uint8_t(1 << (i & 7));
        }
        return bits;
    };
    std::vector<std::uint32_t> argb;
    const std::vector<std::uint8_t> opaqueBits = paint(opaque, argb);
    Layer pixels;
    std::transform(argb.begin(), argb.end(), pixels.begin(), [](std::uint32_t p) { return p & 0xFFFFFF; });
    WriteFile(folder / "logo.PNG", PngBytes(pixels));
    WriteFile(folder / "small.png", PngBytes(pixels.data(), 16, 16));
    const std::vector<std::uint8_t> translucentBits = paint(translucent, argb);
    WriteFile(folder / "alpha.png", RgbaPng(argb));

    const auto expected = [](const std::vector<std::uint8_t>& picture) {
        std::vector<std::uint8_t> record{40, 0, 0, 0, 0, 255, 255, 255, 0};
        record.insert(record.end(), picture.begin(), picture.end());
        return Pxw(1, {record});
    };
    const std::string f = folder.string();
    EXPECT_EQ(Built("picture colour1=#FFFFFF file=\"art dir/logo.raw\"", f), expected(raw));
    ListingFiles anywhere;
    anywhere.folder = "/nowhere";
    anywhere.anywhere = true;
    const BuiltTexture absolute =
        BuildTexture("picture colour1=#FFFFFF file=\"" + (folder / "art dir" / "logo.raw").string() + "\"", anywhere);
    EXPECT_FALSE(absolute.error);
    EXPECT_EQ(absolute.file, expected(raw));
    EXPECT_EQ(Built("picture colour1=#FFFFFF file=logo.PNG", f), expected(opaqueBits));
    EXPECT_EQ(Built("picture colour1=#FFFFFF file=alpha.png", f), expected(translucentBits));

    struct Case { const char* listing; const char* message; };
    const Case refused[] = {
        {"picture file=short.raw", "\"short.raw\": File is not 8192 bytes!"},
        {"picture file=small.png", "\"small.png\" is 16 x 16 pixels; a picture is 256 x 256"},
        {"picture file=missing.raw", "cannot read \"missing.raw\": No such file"},
    };
    for (const Case& c : refused) {
        const BuiltTexture built = BuildTexture(c.listing, f);
        ASSERT_TRUE(built.error) << c.listing;
        EXPECT_EQ(built.error->message, c.message);
        EXPECT_EQ(built.error->column, 14) << c.listing;
        EXPECT_TRUE(built.file.empty());
    }
}

TEST(Listing, EveryErrorNamesItsLineAndColumn)
{
    const std::string picture = HexLines(std::vector<std::uint8_t>(kPictureBytes, 0xAA));
    std::string tooMany, tooLong;
    for (int i = 0; i < 256; ++i)
        tooMany += "invert layer=1\n";
    for (int i = 0; i < 8; ++i)
        tooLong += "picture hex=\n" + picture + "end\n";
    struct Case {
        std::string listing;
        int line, column;
        std::string message;
    };
    const Case cases[] = {
        {"plasma\nfrob x=1", 2, 1, "unknown operation \"frob\""},
        {"plasma layr=0", 1, 8,
         "plasma has no parameter \"layr\" (it takes layer, xsines, ysines, xshift, yshift, channel, b6, b7)"},
        {"clear layer=4", 1, 13, "layer must be a layer 0-3, not \"4\""},
        {"plasma channel=X", 1, 16, "channel must be a channel R, G or B (or 0-2), not \"X\""},
        {"twirl layer=0 amount=256", 1, 22, "amount must be a number 0-255, not \"256\""},
        {"twirl amount=-1", 1, 14, "amount must be a number 0-255, not \"-1\""},
        {"twirl amount=0x", 1, 14, "amount must be a number 0-255, not \"0x\""},
        {"twirl amount=", 1, 14, "amount must be a number 0-255, not \"\""},
        {"cells seed=4294967296", 1, 12, "seed must be a seed 0-4294967295, not \"4294967296\""},
        {"picture colour0=#12345G", 1, 17, "colour0 must be a colour #RRGGBB, not \"#12345G\""},
        {"invert b1=1", 1, 8, "invert has no parameter \"b1\" (it takes layer, b2, b3, b4, b5, b6, b7, b8)"},
        {"cells b6=1", 1, 7, "cells has no parameter \"b6\" (it takes layer, channel, points, strength, seed)"},
        {"clear layer=0 layer=1", 1, 15, "layer is given twice"},
        {"clear layer", 1, 7, "expected name=value, not \"layer\""},
        {"  layer=0", 1, 3, "a statement starts with an operation name, not \"layer\"=..."},
        {"clear =0", 1, 7, "a parameter name is missing before \"=\""},
        {"picture file=\"abc", 1, 14, "the quoted value has no closing \""},
        {"picture file=\"a\"b", 1, 17, "a space must follow the closing \""},
        {"subplasma blocksize=7", 1, 1,
         "replay would skip this subplasma record: it holds a value the operation does not take (write it as raw to keep it)"},
        {"\n\npicture layer=1", 3, 1, "a picture needs its 8192 bytes: hex=, base64= or file="},
        {"picture hex=\n" + picture.substr(0, 162) + "  x" + picture.substr(162) + "end", 4, 3, "not a hex digit: \"x\""},
        {"picture hex=\n" + picture.substr(1) + "end", 207, 1, "the hex data ends in half a byte"},
        {"picture hex=0", 1, 14, "the hex data ends in half a byte"},
        {"\tpicture  hex=\n" + picture, 1, 11, "the hex block has no closing line \"end\""},
        {"picture hex=00", 1, 9, "a picture is 8192 bytes; this hex data holds 1"},
        {"picture base64=\nAAAA\nAA-A\nend", 3, 3, "not a base64 character: \"-\""},
        {"trailing base64=A===", 1, 18, "base64 padding \"=\" comes only at the end of a group of four"},
        {"trailing base64=AA=A", 1, 20, "base64 data goes on after its padding \"=\""},
        {"trailing base64=AAA", 1, 20, "the base64 data ends inside a group of four characters"},
        {"trailing base64=AA=", 1, 20, "the base64 data ends inside a group of four characters"},
        {"picture file=x.raw hex=00", 1, 20, "the data is given twice: take one of hex=, base64= and file="},
        {"picture file=", 1, 14, "file= needs a path"},
        {"raw bytes=1", 1, 1, "raw needs its opcode=N"},
        {"raw opcode=256", 1, 12, "opcode must be a number 0-255, not \"256\""},
        {"raw opcode=1 bytes=1,2,3,4,5,6,7", 1, 33, "bytes= takes eight numbers 0-255 separated by commas"},
        {"raw opcode=1 bytes=1,2,3,4,5,6,7,8,9", 1, 35, "bytes= takes eight numbers 0-255 separated by commas"},
        {"raw opcode=1 bytes=1,2,,4,5,6,7,8", 1, 24, "bytes= takes eight numbers 0-255 separated by commas, not \"\""},
        {"raw opcode=1 bytes=1,2,3,4,5,6,7,300", 1, 34,
         "bytes= takes eight numbers 0-255 separated by commas, not \"300\""},
        {"raw opcode=1 hex=00", 1, 14, "only a picture record (opcode 40) carries data"},
        {"raw opcode=40", 1, 1, "a picture record (opcode 40) needs its 8192 bytes: hex=, base64= or file="},
        {"raw opcode=2 layer=1", 1, 14,
         "raw has no parameter \"layer\" (it takes opcode, bytes, and for opcode 40 hex=, base64= or file=)"},
        {"trailing", 1, 1, "trailing needs its bytes: hex=, base64= or file="},
        {"trailing size=3", 1, 10, "trailing has no parameter \"size\" (it takes hex=, base64= or file=)"},
        {"trailing hex=00\n# fine\nclear", 3, 1, "nothing may follow the trailing bytes"},
        {tooMany, 256, 1, "a texture file holds at most 255 records"},
        {tooLong, 1 + 7 * 207, 1, "the texture passes the 65,536 bytes its records may fill"},
        {"trailing file=\"é.bin\" hex=00", 1, 23, "the data is given twice: take one of hex=, base64= and file="},
        // A listing needs a record; the error stands at its end.
        {"", 1, 1, "the listing has no records: a texture needs at least one"},
        {"trailing base64=AAEC", 1, 21, "the listing has no records: a texture needs at least one"},
        {"trailing hex=\nend\n", 3, 1, "the listing has no records: a texture needs at least one"},
        {"# only a comment\r# and another\r", 3, 1, "the listing has no records: a texture needs at least one"},
    };
    for (const Case& c : cases) {
        const BuiltTexture built = BuildTexture(c.listing, "");
        const std::string what = c.listing.substr(0, 60);
        ASSERT_TRUE(built.error) << what;
        EXPECT_EQ(built.error->message, c.message) << what;
        EXPECT_EQ(built.error->line, c.line) << what;
        EXPECT_EQ(built.error->column, c.column) << what;
        EXPECT_TRUE(built.file.empty()) << what;
    }
}

}  // namespace
}  // namespace zirvane
