// Reading and writing files on POSIX systems: descriptors opened without
// blocking and checked with fstat, writes made durable with fsync.
// file_io_windows.cpp is the same for Windows, file_io.cpp what both share.
#ifndef _WIN32

#include "engine/formats/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace zirvane {
namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now; false when the close reports an error (a write that failed late).
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

FileRead Failed(std::string reason) { return {ReadResult::Failed, std::move(reason)}; }

FileRead ReadAll(int fd, std::vector<std::uint8_t>& bytes, std::size_t limit, std::size_t expected)
{
    std::vector<std::uint8_t> data;
    data.reserve(std::min(expected, limit) + 1);
    std::uint8_t chunk[4096];
    while (true) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Failed(ReasonFor(errno));
        }
        if (got == 0)
            break;
        if (data.size() + std::size_t(got) > limit)
            return {ReadResult::TooLong, {}};
        data.insert(data.end(), chunk, chunk + got);
    }
    bytes = std::move(data);
    return {};
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The umask, which only the process can tell: /proc shows it without
// changing it (umask() would, for a moment, under the other threads' feet).
mode_t CurrentUmask()
{
    static const mode_t atStart = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mask;
    }();
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return mode_t(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    return atStart;
}

// The file that writing `path` should replace: the path itself, or, for a
// symbolic link, the file at the end of its chain (which may not exist yet).
std::optional<std::string> LinkTarget(const std::string& path, std::string& reason)
{
    std::string target = path;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat link;
        if (::lstat(target.c_str(), &link) != 0) {
            // Not there yet, or its folder is not: making the temporary says which.
            if (errno == ENOENT || errno == ENOTDIR)
                return target;
            reason = ReasonFor(errno);
            return std::nullopt;
        }
        if (!S_ISLNK(link.st_mode))
            return target;
        std::string next(std::size_t(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
        if (length < 0 || std::size_t(length) >= next.size()) {
            reason = length < 0 ? ReasonFor(errno) : "The link changed while it was read";
            return std::nullopt;
        }
        next.resize(std::size_t(length));
        target = next.front() == '/' ? next : FolderOf(target) + "/" + next;
    }
    reason = ReasonFor(ELOOP);
    return std::nullopt;
}

// The reason a file that exists must not be replaced; empty for a regular file.
std::string RefusalToReplace(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return {};
    return S_ISDIR(st.st_mode) ? kIsAFolder : kNotARegularFile;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes = bytes.subspan(std::size_t(put));
    }
    return true;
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
    case ENXIO: return kNotARegularFile;  // a socket, or a device with nothing behind it
    case ENOSPC: return "No space left on device";
    case EROFS: return "Read-only file system";
    case EBADF: return "Not open";
    default: break;
    }
    char text[256];
    // The GNU strerror_r, which may return its own text instead of filling ours.
    return ::strerror_r(error, text, sizeof text);
}

FileRead ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer;
    // O_NOCTTY: a terminal never becomes ours.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return Failed(ReasonFor(errno));
    struct stat st;
    if (::fstat(file.get(), &st) != 0)
        return Failed(ReasonFor(errno));
    if (!S_ISREG(st.st_mode))
        return Failed(S_ISDIR(st.st_mode) ? kIsAFolder : kNotARegularFile);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Failed(ReasonFor(errno));
    if (st.st_size > 0 && std::uint64_t(st.st_size) > limit)
        return {ReadResult::TooLong, {}};
    return ReadAll(file.get(), bytes, limit, std::size_t(std::max<off_t>(st.st_size, 0)));
}

FileRead ReadStandardInput(std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    return ReadAll(STDIN_FILENO, bytes, limit, 0);
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

FileReport WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::string reason;
    const std::optional<std::string> target = LinkTarget(path, reason);
    if (!target)
        return FileReport::Problem(kCreationFailed, kFileError, reason);
    struct stat old;
    const bool replacing = ::lstat(target->c_str(), &old) == 0;
    if (replacing && !(reason = RefusalToReplace(old)).empty())
        return FileReport::Problem(kCreationFailed, kFileError, reason);
    const mode_t mode = replacing ? old.st_mode & 0777 : 0666 & ~CurrentUmask();

    // The temporary's name is short whatever the target's, so a target name
    // near the 255-byte limit still has room for it.
    const std::string folder = FolderOf(*target);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = folder + "/" + SaveLeftoverName();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return FileReport::Problem(kCreationFailed, kFileError,
                                       errno == ENOENT || errno == ENOTDIR ? kNoSuchFolder : ReasonFor(errno));
    }
    if (fd < 0)
        return FileReport::Problem(kCreationFailed, kFileError, ReasonFor(EEXIST));
    Descriptor out(fd);
    const auto giveUp = [&](const char* text, int error) {
        ::unlink(temporary.c_str());
        return FileReport::Problem(text, kFileError, ReasonFor(error));
    };
    if (!WriteAll(out.get(), bytes))
        return giveUp(kWriteFailed, errno);
    // The owner matters only to root replacing another user's file; anyone
    // else keeps their own, so a refusal changes nothing.
    if (replacing)
        (void)!::fchown(out.get(), old.st_uid, old.st_gid);
    if (::fchmod(out.get(), mode) != 0)
        return giveUp(kCreationFailed, errno);
    if (::fsync(out.get()) != 0)
        return giveUp(kWriteFailed, errno);
    if (!out.Close())
        return giveUp(kWriteFailed, errno);

    // Something else may have taken the target's place meanwhile.
    struct stat now;
    if (::lstat(target->c_str(), &now) == 0 && !(reason = RefusalToReplace(now)).empty()) {
        ::unlink(temporary.c_str());
        return FileReport::Problem(kCreationFailed, kFileError, reason);
    }
    if (::rename(temporary.c_str(), target->c_str()) != 0)
        return giveUp(kCreationFailed, errno);
    // The rename itself reaches the disk with the folder.
    const Descriptor folderFile(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFile.get() >= 0)
        ::fsync(folderFile.get());
    return FileReport::Fine();
}

FileReport WriteStandardOutput(std::span<const std::uint8_t> bytes)
{
    if (!WriteAll(STDOUT_FILENO, bytes))
        return FileReport::Problem("Could not write to standard output", kFileError, ReasonFor(errno));
    return FileReport::Fine();
}

}  // namespace zirvane

#endif
