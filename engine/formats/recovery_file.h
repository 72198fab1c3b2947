// The recovery file: what a window had open, written after every change to
// its texture so that a crash loses none of it.
//
//   "Zirvane recovery\n"   17 bytes
//   file length            2 bytes, most significant first, then the file's path
//   name length            2 bytes, then the name the window shows
//   the texture file       "PXW", the count byte and the list (65,540 bytes at most)
//
// Paths and names are bytes as the file system and the window hold them; the
// reader refuses anything whose lengths or texture do not add up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/formats/texture_file.h"

namespace zirvane {

struct Recovery {
    std::vector<std::uint8_t> texture;  // a whole texture file
    std::string file;  // where the texture is saved; empty when it has no file
    std::string name;  // what the window shows as its name; empty for a new texture
};

inline constexpr std::size_t kLongestRecoveryText = 0xFFFF;
inline constexpr std::size_t kLongestRecoveryFile = 17 + 2 * (2 + kLongestRecoveryText) + kLongestTextureFile;

// The file's bytes. A path or name longer than 65,535 bytes is kept empty:
// the texture is what must come back.
std::vector<std::uint8_t> RecoveryFileBytes(const Recovery& recovery);
// What the bytes hold, or nothing when they are no recovery file or its
// texture is no whole texture file.
std::optional<Recovery> ReadRecoveryBytes(std::span<const std::uint8_t> bytes);

}  // namespace zirvane
