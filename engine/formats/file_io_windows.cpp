// Reading and writing files on Windows (the cross build, which runs the
// engine's hash tool under wine): the same rules through std::filesystem,
// where there are no FIFOs to wait on and no permission bits to keep.
#ifdef _WIN32

#include "engine/formats/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zirvane {
namespace {

namespace fs = std::filesystem;

FileRead Failed(std::string reason) { return {ReadResult::Failed, std::move(reason)}; }

// Why an existing file must not be read or replaced; empty for a regular file.
std::string NotRegular(const fs::file_status& status)
{
    if (fs::is_regular_file(status))
        return {};
    return fs::is_directory(status) ? kIsAFolder : kNotARegularFile;
}

}  // namespace

std::string ReasonFor(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return kNoSuchFile;
    case EISDIR: return kIsAFolder;
    case EACCES:
    case EPERM: return kPermissionDenied;
    case ENOSPC: return "No space left on device";
    default: return std::strerror(error);
    }
}

FileRead ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return Failed(kNoSuchFile);
    if (const std::string refusal = NotRegular(status); !refusal.empty())
        return Failed(refusal);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Failed(kPermissionDenied);
    std::vector<std::uint8_t> data;
    char chunk[4096];
    while (in) {
        in.read(chunk, sizeof chunk);
        if (data.size() + std::size_t(in.gcount()) > limit)
            return {ReadResult::TooLong, {}};
        data.insert(data.end(), chunk, chunk + in.gcount());
    }
    if (in.bad())
        return Failed(ReasonFor(EIO));
    bytes = std::move(data);
    return {};
}

FileRead ReadStandardInput(std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[4096];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin)) {
        if (data.size() + got > limit)
            return {ReadResult::TooLong, {}};
        data.insert(data.end(), chunk, chunk + got);
    }
    if (std::ferror(stdin))
        return Failed(ReasonFor(EIO));
    bytes = std::move(data);
    return {};
}

// Windows' stat gives no inode numbers, so no two paths are known as one file.
std::optional<FileIdentity> IdentityOf(const std::string&) { return std::nullopt; }

FileReport WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::error_code ec;
    const fs::path target(path);
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status))
        if (const std::string refusal = NotRegular(status); !refusal.empty())
            return FileReport::Problem(kCreationFailed, kFileError, refusal);
    fs::path temporary;
    do
        temporary = target.parent_path() / SaveLeftoverName();
    while (fs::exists(temporary, ec));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return FileReport::Problem(kCreationFailed, kFileError, kNoSuchFolder);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return FileReport::Problem(kWriteFailed, kFileError);
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return FileReport::Problem(kCreationFailed, kFileError, ec.message());
    }
    return FileReport::Fine();
}

FileReport WriteStandardOutput(std::span<const std::uint8_t> bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        return FileReport::Problem("Could not write to standard output", kFileError, ReasonFor(errno));
    return FileReport::Fine();
}

}  // namespace zirvane

#endif
