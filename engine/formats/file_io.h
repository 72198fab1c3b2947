// Whole-file reading and writing for every format: a bounded read that only
// takes regular files, an atomic write that only replaces regular files, and
// what a file action tells the user.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zirvane {

// What a file action tells the user: nothing when it went well, otherwise a
// message box's text and title, and what the file system said when that is
// the cause ("No such file"), which the window shows below the text.
struct FileReport {
    bool ok = true;
    std::string text;
    std::string title;
    std::string reason;
    static FileReport Fine() { return {}; }
    static FileReport Problem(std::string text, std::string title, std::string reason = {})
    {
        return {false, std::move(text), std::move(title), std::move(reason)};
    }
    // The text, and the reason in brackets after it: a message on one line.
    std::string OneLine() const { return reason.empty() ? text : text + " (" + reason + ")"; }
};

inline constexpr const char* kCreationFailed = "File creation failed!";
inline constexpr const char* kWriteFailed = "File could not be written completely; the old file is kept.";
inline constexpr const char* kFileError = "File error";
inline constexpr const char* kError = "Error";

// The reasons a file action gives most often.
inline constexpr const char* kNoSuchFile = "No such file";
inline constexpr const char* kIsAFolder = "Is a folder";
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kNotARegularFile = "Not a regular file";
inline constexpr const char* kNoSuchFolder = "No such folder";

// The reason for a failed system call's errno, in the words above where one fits.
std::string ReasonFor(int error);

enum class ReadResult { Read, TooLong, Failed };
struct FileRead {
    ReadResult result = ReadResult::Read;
    std::string reason;  // why, when Failed
};

// Reads a whole regular file of at most `limit` bytes. The file is opened
// without blocking and anything but a regular file (a folder, FIFO, socket or
// device) is refused before a byte is read, so no such file can hang a read.
FileRead ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit);
// The same as a yes or no.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit);
// Reads standard input to its end, at most `limit` bytes.
FileRead ReadStandardInput(std::vector<std::uint8_t>& bytes, std::size_t limit);

// The file a path names, through any symbolic links: its device and inode.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity&) const = default;
    auto operator<=>(const FileIdentity&) const = default;
};
// Nothing when the path names no file.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Writes bytes to a file safely: a temporary file in the target's folder,
// written, flushed to the disk and then renamed over the target, so a crash
// or a full disk leaves the old file or the new one, never a torn one. Only a
// regular file is replaced (or a new one made); its permission bits stay. A
// symbolic link is written through: the file it names is replaced and the
// link stays a link. Used by every save and export.
FileReport WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
// Writes bytes to standard output; the reason when they do not all go out.
FileReport WriteStandardOutput(std::span<const std::uint8_t> bytes);
FileReport WriteStandardOutput(std::string_view text);

// Whether a file name has the form of the temporaries WriteFileAtomically
// makes (".zirvane-" twelve hex digits ".tmp"): hidden, and never the name of
// an output, so one left by a killed process is not taken for a result.
bool IsSaveLeftover(std::string_view fileName);
// A fresh name of that form.
std::string SaveLeftoverName();

}  // namespace zirvane
