// The 1-bit picture file (.raw): exactly 8192 bytes, 256 rows of 32, least
// significant bit leftmost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/engine.h"

namespace zirvane {

using PictureBytes = std::array<std::uint8_t, kPictureBytes>;

inline constexpr const char* kNot8192 = "File is not 8192 bytes!";

// The picture in a file's bytes: nothing unless there are exactly 8192.
std::optional<PictureBytes> DecodeRawPicture(std::span<const std::uint8_t> file);
// Reads a .raw picture; nothing when the file cannot be opened or read or is
// not exactly 8192 bytes long.
std::optional<PictureBytes> ReadRawPicture(const std::string& path);
// The same, with what the file system said when the file could not be read
// ("No such file"; empty when it was read, whatever its size).
std::optional<PictureBytes> ReadRawPicture(const std::string& path, std::string& reason);

}  // namespace zirvane
