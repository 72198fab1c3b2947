// Whole-file reading and writing for every format: a bounded read, an atomic
// write, and what a file action tells the user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zirvane {

// What a file action tells the user: nothing when it went well, otherwise a
// message box's text and title.
struct FileReport {
    bool ok = true;
    std::string text;
    std::string title;
    static FileReport Fine() { return {}; }
    static FileReport Problem(std::string text, std::string title) { return {false, std::move(text), std::move(title)}; }
};

inline constexpr const char* kCreationFailed = "File creation failed!";
inline constexpr const char* kFileError = "File error";
inline constexpr const char* kError = "Error";

// Writes bytes to a file safely (temporary file, then rename). Used by every export.
FileReport WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
// Reads a whole file; false when it cannot be opened or read. Refuses files
// larger than `limit` bytes.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit);

}  // namespace zirvane
