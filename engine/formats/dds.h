// DDS export: one square image with its whole mip chain (mipmaps.h), block
// compressed or as plain RGBA bytes. The header is the classic one (the magic
// "DDS ", a 124-byte header with its 32-byte pixel format) with a FourCC code
// where one exists, read by every DDS reader: "DXT1" for BC1, "DXT5" for BC3,
// "ATI1" for BC4, "ATI2" for BC5, and red, green, blue and alpha masks over 32
// bits for RGBA8. Only the sRGB forms have no such code: they carry the
// FourCC "DX10" and the 20-byte extended header naming their DXGI format
// (BC1_UNORM_SRGB, BC3_UNORM_SRGB, R8G8B8A8_UNORM_SRGB).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/formats/mipmaps.h"

namespace zirvane {

enum class DdsEncoding {
    Bc1,    // R, G, B
    Bc3,    // R, G, B and A
    Bc4,    // R alone: a height or a mask
    Bc5,    // R and G: a normal map's X and Y
    Rgba8,  // all four bytes as they stand
};

// "bc1", "bc3", "bc4", "bc5" or "rgba8", in either case.
std::optional<DdsEncoding> ParseDdsFormat(std::string_view name);
// The name ParseDdsFormat reads, in lower case ("bc1").
const char* DdsFormatName(DdsEncoding format);

// BC1, BC3 and RGBA8 have sRGB forms; BC4 and BC5 hold no colour and have none.
bool HasSrgbForm(DdsEncoding format);

// The file's bytes. With `srgb` (where the format has an sRGB form) the file is
// marked sRGB and the mip levels are filtered in linear light; otherwise the
// levels are filtered on the stored values.
std::vector<std::uint8_t> DdsBytes(const RgbaImage& top, DdsEncoding format, bool srgb);

}  // namespace zirvane
