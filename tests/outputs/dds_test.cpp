// DDS export: every header field against the published layout, and every mip
// level of every format decoded by libsquish (an encoder and decoder apart
// from the one that wrote it) against its uncompressed level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/formats/dds.h"
#include "engine/formats/mipmaps.h"
#include "inputs.h"
#include "squish_decode.h"

namespace zirvane {
namespace {

using outputs::Decode;
using outputs::LevelBytes;
using outputs::Psnr;
using outputs::SquishBlocks;

std::uint32_t Get32(const std::vector<std::uint8_t>& file, std::size_t offset)
{
    return std::uint32_t(file.at(offset)) | std::uint32_t(file.at(offset + 1)) << 8 |
           std::uint32_t(file.at(offset + 2)) << 16 | std::uint32_t(file.at(offset + 3)) << 24;
}

constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
           std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

RgbaImage Gradient(int side)
{
    RgbaImage image{side, std::vector<std::uint8_t>(std::size_t(side) * side * 4)};
    for (std::size_t k = 0; k < image.bytes.size(); ++k)
        image.bytes[k] = std::uint8_t(k * 7 + k / 1000);
    return image;
}

TEST(DdsFile, HeaderFieldsFollowThePublishedLayout)
{
    // Flags: caps 0x1, height 0x2, width 0x4, pixel format 0x1000, mip count
    // 0x20000, and linear size 0x80000 (blocks) or pitch 0x8 (RGBA8).
    constexpr std::uint32_t kBlockFlags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x80000;
    constexpr std::uint32_t kPitchFlags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x8;
    struct Case {
        DdsEncoding format;
        bool srgb;
        std::uint32_t flags, pitchOrLinearSize, formatFlags, fourCC, bitCount;
        std::array<std::uint32_t, 4> masks;
        std::uint32_t dxgi;  // 0: no extended header
        int blockBytes;
    };
    const Case cases[] = {
        {DdsEncoding::Bc1, false, kBlockFlags, 32768, 0x4, FourCC("DXT1"), 0, {}, 0, 8},
        {DdsEncoding::Bc3, false, kBlockFlags, 65536, 0x4, FourCC("DXT5"), 0, {}, 0, 16},
        {DdsEncoding::Bc4, false, kBlockFlags, 32768, 0x4, FourCC("ATI1"), 0, {}, 0, 8},
        {DdsEncoding::Bc5, false, kBlockFlags, 65536, 0x4, FourCC("ATI2"), 0, {}, 0, 16},
        {DdsEncoding::Rgba8, false, kPitchFlags, 1024, 0x40 | 0x1, 0, 32,
         {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, 0, 0},
        {DdsEncoding::Bc1, true, kBlockFlags, 32768, 0x4, FourCC("DX10"), 0, {}, 72, 8},
        {DdsEncoding::Bc3, true, kBlockFlags, 65536, 0x4, FourCC("DX10"), 0, {}, 78, 16},
        {DdsEncoding::Rgba8, true, kPitchFlags, 1024, 0x4, FourCC("DX10"), 0, {}, 29, 0},
        // No sRGB form: the same file as without.
        {DdsEncoding::Bc4, true, kBlockFlags, 32768, 0x4, FourCC("ATI1"), 0, {}, 0, 8},
        {DdsEncoding::Bc5, true, kBlockFlags, 65536, 0x4, FourCC("ATI2"), 0, {}, 0, 16},
    };
    const RgbaImage image = Gradient(256);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << int(c.format) << (c.srgb ? " sRGB" : ""));
        const auto file = DdsBytes(image, c.format, c.srgb);
        ASSERT_GE(file.size(), 128u);
        EXPECT_EQ(Get32(file, 0), FourCC("DDS "));
        EXPECT_EQ(Get32(file, 4), 124u);  // header size
        EXPECT_EQ(Get32(file, 8), c.flags);
        EXPECT_EQ(Get32(file, 12), 256u);  // height
        EXPECT_EQ(Get32(file, 16), 256u);  // width
        EXPECT_EQ(Get32(file, 20), c.pitchOrLinearSize);
        EXPECT_EQ(Get32(file, 24), 0u);  // depth
        EXPECT_EQ(Get32(file, 28), 9u);  // mip levels 256 to 1
        for (std::size_t offset = 32; offset < 76; offset += 4)
            EXPECT_EQ(Get32(file, offset), 0u) << "reserved word at " << offset;
        EXPECT_EQ(Get32(file, 76), 32u);  // pixel format size
        EXPECT_EQ(Get32(file, 80), c.formatFlags);
        EXPECT_EQ(Get32(file, 84), c.fourCC);
        EXPECT_EQ(Get32(file, 88), c.bitCount);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(Get32(file, 92 + 4 * m), c.masks[m]) << "mask " << m;
        EXPECT_EQ(Get32(file, 108), 0x1000u | 0x8 | 0x400000);  // texture, complex, mipmap
        for (std::size_t offset = 112; offset < 128; offset += 4)
            EXPECT_EQ(Get32(file, offset), 0u) << "caps 2-4 and reserved at " << offset;
        std::size_t data = 128;
        if (c.dxgi) {
            EXPECT_EQ(Get32(file, 128), c.dxgi);
            EXPECT_EQ(Get32(file, 132), 3u);  // a 2D texture
            EXPECT_EQ(Get32(file, 136), 0u);  // no flags
            EXPECT_EQ(Get32(file, 140), 1u);  // one image
            EXPECT_EQ(Get32(file, 144), 0u);  // alpha mode
            data += 20;
        }
        std::size_t levels = 0;
        for (int side = 256; side >= 1; side /= 2)
            levels += LevelBytes(side, c.blockBytes);
        EXPECT_EQ(file.size(), data + levels);
    }
    // Small images: a 2 x 2 image still takes a whole block a level.
    const auto tiny = DdsBytes(Gradient(2), DdsEncoding::Bc3, false);
    EXPECT_EQ(Get32(tiny, 12), 2u);
    EXPECT_EQ(Get32(tiny, 20), 16u);
    EXPECT_EQ(Get32(tiny, 28), 2u);
    EXPECT_EQ(tiny.size(), 128u + 2 * 16);
    EXPECT_EQ(Get32(DdsBytes(Gradient(1), DdsEncoding::Rgba8, false), 28), 1u);
}

TEST(DdsFile, BytesAreTheSameOnEveryBuild)
{
    // The encoder's single-precision floats, built with the engine's flags,
    // and the integer mip chains give these files of the noise layer on every
    // compiler and vector version the test command builds.
    struct Case {
        DdsEncoding format;
        bool srgb;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {DdsEncoding::Bc1, false, 0x7ba2fea9c9eeed47},   {DdsEncoding::Bc1, true, 0xb86e608cd3018e69},
        {DdsEncoding::Bc3, false, 0xa8312d69beec74fd},   {DdsEncoding::Bc3, true, 0xd8fd6f96de9f6899},
        {DdsEncoding::Bc4, false, 0xf93f215bb0dbfe94},   {DdsEncoding::Bc5, false, 0xad63c3d51b4c94db},
        {DdsEncoding::Rgba8, false, 0xf75a3ba787e52295}, {DdsEncoding::Rgba8, true, 0x57d7a7437b6729d0},
    };
    const auto inputs = outputs::RealisticInputs(false);
    ASSERT_FALSE(inputs.empty());
    ASSERT_EQ(inputs.back().name, "noise");
    for (const Case& c : cases) {
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
        for (std::uint8_t byte : DdsBytes(outputs::ImageFor(inputs.back(), c.format), c.format, c.srgb)) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
        EXPECT_EQ(hash, c.hash) << "format " << int(c.format) << (c.srgb ? " sRGB" : "") << std::hex << " 0x" << hash;
    }
}

TEST(DdsFile, FormatNamesParseInEitherCase)
{
    const std::pair<const char*, std::optional<DdsEncoding>> cases[] = {
        {"bc1", DdsEncoding::Bc1}, {"BC3", DdsEncoding::Bc3}, {"bc4", DdsEncoding::Bc4}, {"Bc5", DdsEncoding::Bc5},
        {"rgba8", DdsEncoding::Rgba8}, {"RGBA8", DdsEncoding::Rgba8}, {"bc2", std::nullopt}, {"dxt1", std::nullopt},
        {"bc1 ", std::nullopt}, {"", std::nullopt}, {"rgba", std::nullopt},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(ParseDdsFormat(name), format) << name;
    EXPECT_TRUE(HasSrgbForm(DdsEncoding::Bc1) && HasSrgbForm(DdsEncoding::Bc3) && HasSrgbForm(DdsEncoding::Rgba8));
    EXPECT_FALSE(HasSrgbForm(DdsEncoding::Bc4) || HasSrgbForm(DdsEncoding::Bc5));
}

// The bounds hold for every level of every input an encoder can bring to them;
// where the export falls below a bound, it stays within 4 dB of libsquish's
// best encoder on the same level. Busy colour at the 8 x 8 to 64 x 64 levels
// and strong one-channel contrast are beyond any BC encoder, and a one-block
// level can lose a few dB to a wider endpoint search.
TEST(DdsFile, EveryMipLevelDecodesCloseToItsUncompressedLevel)
{
    constexpr double kReachMargin = 4;
    struct Bound {
        const char* what;
        int first, count;
        double decibels;
    };
    struct Case {
        const char* name;
        DdsEncoding format;
        bool srgb;
        int blockBytes;  // 0: uncompressed
        std::vector<Bound> bounds;
    };
    const Case cases[] = {
        {"BC1", DdsEncoding::Bc1, false, 8, {{"colour", 0, 3, 32}}},
        {"BC1 sRGB", DdsEncoding::Bc1, true, 8, {{"colour", 0, 3, 32}}},
        {"BC3", DdsEncoding::Bc3, false, 16, {{"colour", 0, 3, 32}, {"alpha", 3, 1, 40}}},
        {"BC3 sRGB", DdsEncoding::Bc3, true, 16, {{"colour", 0, 3, 32}, {"alpha", 3, 1, 40}}},
        {"BC4", DdsEncoding::Bc4, false, 8, {{"channel", 0, 1, 40}}},
        {"BC5", DdsEncoding::Bc5, false, 16, {{"X", 0, 1, 40}, {"Y", 1, 1, 40}}},
        {"RGBA8", DdsEncoding::Rgba8, false, 0, {{"all", 0, 4, INFINITY}}},
        {"RGBA8 sRGB", DdsEncoding::Rgba8, true, 0, {{"all", 0, 4, INFINITY}}},
    };
    const auto inputs = outputs::RealisticInputs(true);
    ASSERT_GT(inputs.size(), 20u);
    for (const Case& c : cases) {
        struct Figures {
            std::map<int, double> lowest;  // by level
            int measured = 0, below = 0, squishBelow = 0;
        };
        std::vector<Figures> figures(c.bounds.size());
        for (const outputs::Input& input : inputs) {
            SCOPED_TRACE(std::string(c.name) + " of " + input.name);
            const RgbaImage top = outputs::ImageFor(input, c.format);
            const auto chain = MipChain(top, c.srgb ? MipFiltering::LinearLight : MipFiltering::StoredValues);
            const auto file = DdsBytes(top, c.format, c.srgb);
            std::size_t offset = c.srgb ? 148 : 128;
            for (std::size_t level = 0; level < chain.size(); ++level) {
                const int side = chain[level].side;
                std::vector<std::uint8_t> decoded(std::size_t(side) * side * 4), reference;
                const std::size_t size = c.blockBytes ? LevelBytes(side, c.blockBytes) : decoded.size();
                ASSERT_LE(offset + size, file.size()) << "level " << level;
                if (c.blockBytes)
                    Decode(&file[offset], side, c.format, decoded);
                else
                    std::copy_n(&file[offset], size, decoded.data());
                offset += size;
                for (std::size_t b = 0; b < c.bounds.size(); ++b) {
                    const Bound& bound = c.bounds[b];
                    const double psnr = Psnr(decoded, chain[level].bytes, bound.first, bound.count);
                    Figures& f = figures[b];
                    f.lowest.try_emplace(int(level), INFINITY);
                    f.lowest[int(level)] = std::min(f.lowest[int(level)], psnr);
                    ++f.measured;
                    if (psnr >= bound.decibels)
                        continue;
                    ++f.below;
                    if (reference.empty()) {
                        reference.resize(decoded.size());
                        Decode(SquishBlocks(chain[level], c.format).data(), side, c.format, reference);
                    }
                    const double reach = Psnr(reference, chain[level].bytes, bound.first, bound.count);
                    f.squishBelow += reach < bound.decibels;
                    EXPECT_GE(psnr, std::min(bound.decibels, reach - kReachMargin))
                        << bound.what << ", level " << level << " (libsquish: " << reach << " dB)";
                }
            }
            EXPECT_EQ(offset, file.size());
        }
        // The figures for the record: the lowest PSNR of each level over the
        // inputs, and how many levels fell below the bound.
        for (std::size_t b = 0; b < c.bounds.size(); ++b) {
            std::printf("%s %s, lowest dB by level:", c.name, c.bounds[b].what);
            for (const auto& [level, lowest] : figures[b].lowest)
                std::printf(" %.1f", lowest);
            std::printf("; below %g dB: %d of %d levels (libsquish's best encoder: %d)\n", c.bounds[b].decibels,
                        figures[b].below, figures[b].measured, figures[b].squishBelow);
        }
    }
}

}  // namespace
}  // namespace zirvane
