#include "ui/recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "engine/formats/file_io.h"

namespace zirvane::ui {
namespace {

constexpr const char* kPrefix = "recovery-";
constexpr const char* kLockSuffix = ".lock";

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::unique_ptr<QLockFile> LockFor(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path + kLockSuffix);
    // A window stays open for hours: only a lock whose process is gone is stale, never an old one.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

QString RecoveryFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation); }

RecoveryFile::RecoveryFile(const QString& folder) : folder_(folder)
{
    if (!QDir().mkpath(folder))
        return;
    // A random name: a process id comes back after a restart, and with it the
    // name of a file a crash left that is still to be offered.
    for (int attempt = 0; attempt < 8 && path_.isEmpty(); ++attempt) {
        const QString path = QDir(folder).filePath(kPrefix + QString::number(QRandomGenerator::system()->generate64(), 16));
        std::unique_ptr<QLockFile> lock = LockFor(path);
        if (!QFileInfo::exists(path) && lock->tryLock(0)) {
            path_ = path;
            localPath_ = LocalPath(path);
            lock_ = std::move(lock);
        }
    }
}

RecoveryFile::~RecoveryFile() { stopWriter(); }

void RecoveryFile::write(const Recovery& recovery)
{
    if (path_.isEmpty())
        return;
    std::vector<std::uint8_t> bytes = RecoveryFileBytes(recovery);
    {
        const std::lock_guard lock(mutex_);
        waiting_ = std::move(bytes);
    }
    if (!writer_.joinable()) {
        stopping_ = false;
        writer_ = std::thread([this] { writeWaiting(); });
    }
    wake_.notify_one();
}

void RecoveryFile::writeWaiting()
{
#if defined(__linux__)
    // The window's thread and the replay's go first where they share a core:
    // each write is a few microseconds of work between waits for the disk,
    // and woken at the same priority it would take the core from them at
    // once. (On Linux the niceness is the calling thread's own.)
    setpriority(PRIO_PROCESS, 0, 19);
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_)
            return;
        const std::vector<std::uint8_t> bytes = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        // Failing silently: the next change tries again.
        WriteFileAtomically(localPath_, bytes);
        lock.lock();
        busy_ = false;
        written_.notify_all();
    }
}

void RecoveryFile::flush()
{
    std::unique_lock lock(mutex_);
    written_.wait(lock, [this] { return !waiting_ && !busy_; });
}

void RecoveryFile::stopWriter()
{
    if (!writer_.joinable())
        return;
    {
        // What waits is written before the thread ends.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void RecoveryFile::remove()
{
    // No write may land after the file is gone.
    stopWriter();
    if (!path_.isEmpty())
        QFile::remove(path_);
}

LeftRecovery::LeftRecovery() = default;
LeftRecovery::LeftRecovery(LeftRecovery&&) noexcept = default;
LeftRecovery::~LeftRecovery() = default;

void LeftRecovery::remove()
{
    QFile::remove(path);
    lock.reset();  // unlocking removes the lock file
}

std::optional<LeftRecovery> ClaimLeftRecovery(const QString& folder, const QStringList& skip)
{
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList({QString(kPrefix) + "*"}, QDir::Files, QDir::Time)) {
        const QString path = file.absoluteFilePath();
        if (path.endsWith(kLockSuffix) || skip.contains(path))
            continue;
        std::unique_ptr<QLockFile> lock = LockFor(path);
        if (!lock->tryLock(0))
            continue;  // its window is alive, or another window has claimed it
        LeftRecovery left;
        left.path = path;
        left.lock = std::move(lock);
        std::vector<std::uint8_t> bytes;
        if (ReadWholeFile(LocalPath(path), bytes, kLongestRecoveryFile))
            left.recovery = ReadRecoveryBytes(bytes);
        return left;
    }
    return std::nullopt;
}

}  // namespace zirvane::ui
