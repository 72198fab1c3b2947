// The texture file's header, "PXW" and a record-count byte, and the check
// that the counted records are all there: the one reader a load, the render
// at another side and the listing share. The messages that name a fault are
// the file formats' (engine/formats/texture_file.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/engine.h"

namespace zirvane {

inline constexpr int kTextureHeaderSize = 4;  // "PXW" and the count byte
// The longest file that loads: its header and a full list.
inline constexpr int kLongestTextureFile = kTextureHeaderSize + kListCapacity;

// What a file's header says: how many records it counts, and the bytes
// after the header, which hold them.
struct TextureHeader {
    int count = 0;  // 0-255
    std::span<const std::uint8_t> body;
};
// The header of a file's bytes, or nothing when they do not begin with "PXW"
// and a count byte.
std::optional<TextureHeader> ReadTextureHeader(std::span<const std::uint8_t> file);
// The header of a file counting `count` records: "PXW" and the count's low 8 bits.
std::array<std::uint8_t, kTextureHeaderSize> TextureFileHeader(int count);

enum class TextureBytes {
    Whole,       // a texture whose counted records are all there (a count of 0 too)
    NotTexture,  // no "PXW" header
    TooLong,     // more bytes after the header than the list holds
    CutShort,    // the bytes end before the last counted record
};
// What a whole file's bytes hold.
TextureBytes CheckTextureRecords(std::span<const std::uint8_t> file);

}  // namespace zirvane
