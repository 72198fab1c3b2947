#include "engine/formats/dds.h"

#include <algorithm>
#include <string>

#include "engine/formats/ascii.h"
#include "engine/formats/block_compress.h"

namespace zirvane {
namespace {

// The header's flags, from the published DDS layout.
constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000,
                        kMipMapCount = 0x20000, kLinearSize = 0x80000;
constexpr std::uint32_t kAlphaPixels = 0x1, kFourCC = 0x4, kRgb = 0x40;
constexpr std::uint32_t kComplex = 0x8, kTexture = 0x1000, kMipMap = 0x400000;
constexpr std::uint32_t kHeaderSize = 124, kPixelFormatSize = 32, kTexture2D = 3;

struct FormatRow {
    DdsEncoding format;
    const char* name;
    const char* fourCC;                 // nullptr for RGBA8, described by its masks
    std::optional<BlockFormat> blocks;  // none for RGBA8
    std::uint32_t srgbDxgi;  // 0: no sRGB form
};

constexpr FormatRow kFormats[] = {
    {DdsEncoding::Bc1, "bc1", "DXT1", BlockFormat::Bc1, 72},   // DXGI_FORMAT_BC1_UNORM_SRGB
    {DdsEncoding::Bc3, "bc3", "DXT5", BlockFormat::Bc3, 78},   // DXGI_FORMAT_BC3_UNORM_SRGB
    {DdsEncoding::Bc4, "bc4", "ATI1", BlockFormat::Bc4, 0},
    {DdsEncoding::Bc5, "bc5", "ATI2", BlockFormat::Bc5, 0},
    {DdsEncoding::Rgba8, "rgba8", nullptr, std::nullopt, 29},  // DXGI_FORMAT_R8G8B8A8_UNORM_SRGB
};

const FormatRow& RowOf(DdsEncoding format)
{
    return *std::find_if(std::begin(kFormats), std::end(kFormats), [&](const FormatRow& r) { return r.format == format; });
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(v >> shift));
}

std::uint32_t FourCC(const char* code)
{
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
           std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

}  // namespace

std::optional<DdsEncoding> ParseDdsFormat(std::string_view name)
{
    const std::string lower = AsciiLower(name);
    for (const FormatRow& row : kFormats)
        if (lower == row.name)
            return row.format;
    return std::nullopt;
}

const char* DdsFormatName(DdsEncoding format) { return RowOf(format).name; }

bool HasSrgbForm(DdsEncoding format) { return RowOf(format).srgbDxgi != 0; }

std::vector<std::uint8_t> DdsBytes(const RgbaImage& top, DdsEncoding format, bool srgb)
{
    const FormatRow& row = RowOf(format);
    const bool marked = srgb && row.srgbDxgi != 0, blocks = row.blocks.has_value();
    const auto chain = MipChain(top, marked ? MipFiltering::LinearLight : MipFiltering::StoredValues);
    const auto side = std::uint32_t(top.side), blocksPerRow = std::max<std::uint32_t>(side / 4, 1);
    const std::uint32_t topSize = blocks ? blocksPerRow * blocksPerRow * BlockBytes(*row.blocks) : side * 4;

    std::vector<std::uint8_t> out{'D', 'D', 'S', ' '};
    Put32(out, kHeaderSize);
    Put32(out, kCaps | kHeight | kWidth | kPixelFormat | kMipMapCount | (blocks ? kLinearSize : kPitch));
    Put32(out, side);
    Put32(out, side);
    Put32(out, topSize);  // compressed: the top level's bytes; RGBA8: one row's
    Put32(out, 0);        // depth
    Put32(out, std::uint32_t(chain.size()));
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, kPixelFormatSize);
    if (marked) {
        Put32(out, kFourCC);
        Put32(out, FourCC("DX10"));
        for (int i = 0; i < 5; ++i)
            Put32(out, 0);
    } else if (blocks) {
        Put32(out, kFourCC);
        Put32(out, FourCC(row.fourCC));
        for (int i = 0; i < 5; ++i)
            Put32(out, 0);
    } else {
        Put32(out, kRgb | kAlphaPixels);
        Put32(out, 0);
        Put32(out, 32);
        for (std::uint32_t mask : {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u})
            Put32(out, mask);
    }
    Put32(out, kComplex | kTexture | kMipMap);
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);  // caps 2 to 4 and the reserved word
    if (marked) {
        Put32(out, row.srgbDxgi);
        Put32(out, kTexture2D);
        Put32(out, 0);  // no flags: not a cube map
        Put32(out, 1);  // one image, not an array
        Put32(out, 0);  // alpha mode 0: straight alpha, as readers take it
    }
    for (const RgbaImage& level : chain) {
        if (blocks) {
            const auto compressed = CompressBlocks(level, *row.blocks);
            out.insert(out.end(), compressed.begin(), compressed.end());
        } else {
            out.insert(out.end(), level.bytes.begin(), level.bytes.end());
        }
    }
    return out;
}

}  // namespace zirvane
