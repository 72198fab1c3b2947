// The texture file (.pxw): "PXW", a record-count byte, then the filter list
// bytes exactly as they stand in memory.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/texture_header.h"
#include "engine/formats/file_io.h"

namespace zirvane {

// Whether a whole file's bytes hold a texture whose counted records are all
// there and fit the list. A count of 0 passes.
FileReport CheckTextureBytes(std::span<const std::uint8_t> file);

// Checks a whole file's bytes and, when they hold a texture, blanks the
// layers, empties the list and replays the file's records with recording on.
// A file that is no texture, or whose records are cut short or do not fit the
// list, is refused before anything changes. A count of 0 blanks the layers
// and empties the list, and reports "Texture has 0 filters!".
FileReport LoadTextureBytes(Engine& e, std::span<const std::uint8_t> file);
// Reads a whole file and checks it as CheckTextureBytes does, changing nothing:
// a file that cannot be read is no texture, a longer one than a texture can be
// is too long.
FileReport ReadTextureFile(const std::string& path, std::vector<std::uint8_t>& bytes);
// Reads the file and loads it as above.
FileReport LoadTextureFile(Engine& e, const std::string& path);

// The file's bytes for the current list: header and FilterListLength bytes.
std::vector<std::uint8_t> TextureFileBytes(const Engine& e);
// Writes through a temporary file in the same folder that replaces the target
// only when every byte is written, so a failed save leaves the old file as it was.
FileReport WriteTextureFile(const Engine& e, const std::string& path);

inline constexpr const char* kNotPxw = "File is not an PXW!";
inline constexpr const char* kNoFilters = "Texture has 0 filters!";
inline constexpr const char* kTooLong = "File is too long: its filters do not fit in a texture (65,536 bytes at most)!";
inline constexpr const char* kDamaged = "File is damaged: it ends before its last filter!";

}  // namespace zirvane
