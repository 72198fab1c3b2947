// Crash recovery. Each window keeps what it has open in a recovery file of
// its own in the application's data folder (QStandardPaths::AppLocalDataLocation),
// rewritten after every change and removed when the window closes cleanly. A
// QLockFile beside it says that its window is alive; a file whose lock is
// stale (its process is gone) or missing is what a stopped window left, and
// the next start offers it.
//
// The file is written on a thread of its own, so that a change never waits
// for the disk (a rewrite with its two fsyncs takes milliseconds, longer than
// most changes): a change reaches the disk a few milliseconds after the window
// goes on, the usual trade of a desktop program's autosave. Changes that come
// faster than the disk are coalesced: only the newest state waiting is
// written, each time atomically, so the file always holds one whole state.
#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/formats/recovery_file.h"

class QLockFile;

namespace zirvane::ui {

// QStandardPaths::AppLocalDataLocation: the folder of the recovery files.
QString RecoveryFolder();

// The recovery file of one window: "recovery-ID" with a random ID, locked
// from the start so that no other window takes it for a stopped one's. In a
// folder that cannot be made or locked in, the window keeps no recovery file.
class RecoveryFile {
public:
    explicit RecoveryFile(const QString& folder = RecoveryFolder());
    // Writes what waits, then gives up the lock and leaves the file: only a
    // clean close removes it.
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    const QString& folder() const { return folder_; }
    // Empty when there is none.
    const QString& path() const { return path_; }
    // Hands the state to the writer thread, which writes it atomically (a
    // temporary file renamed over the old one) unless a newer state comes
    // first. A write that fails (a folder that cannot be written) is not
    // reported: the window works on without a recovery file.
    void write(const Recovery& recovery);
    // Waits until the newest state handed over is written, or failed.
    void flush();
    // The window closed cleanly: waits for the writer, which ends, and the
    // file goes; a later write makes it again.
    void remove();
    // Whether the writer thread runs; it starts with the first write.
    bool writing() const { return writer_.joinable(); }

private:
    void writeWaiting();
    void stopWriter();

    QString folder_;
    QString path_;
    std::string localPath_;
    std::unique_ptr<QLockFile> lock_;

    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::optional<std::vector<std::uint8_t>> waiting_;  // the newest state not yet taken
    bool busy_ = false;  // a state is being written
    bool stopping_ = false;
};

// A recovery file a stopped window left, claimed by this window: its lock is
// held until the claim is dropped, so no other window offers it meanwhile.
struct LeftRecovery {
    LeftRecovery();
    LeftRecovery(LeftRecovery&&) noexcept;
    ~LeftRecovery();
    QString path;
    // Nothing when the file is damaged.
    std::optional<Recovery> recovery;
    std::unique_ptr<QLockFile> lock;
    // Deletes the file and its lock.
    void remove();
};

// The newest recovery file in `folder` whose window is gone, other than the
// paths in `skip` (the window's own, those already dealt with), claimed;
// nothing when there is none.
std::optional<LeftRecovery> ClaimLeftRecovery(const QString& folder, const QStringList& skip);

}  // namespace zirvane::ui
