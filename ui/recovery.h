// Crash recovery. Each window keeps what it has open in a recovery file of
// its own in the application's data folder (QStandardPaths::AppLocalDataLocation),
// rewritten after every change and removed when the window closes cleanly. A
// QLockFile beside it says that its window is alive; a file whose lock is
// stale (its process is gone) or missing is what a stopped window left, and
// the next start offers it.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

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
    // Gives up the lock and leaves the file: only a clean close removes it.
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    const QString& folder() const { return folder_; }
    // Empty when there is none.
    const QString& path() const { return path_; }
    // Writes atomically (a temporary file renamed over the old one); false
    // when the folder cannot be written, which the window does not report.
    bool write(const Recovery& recovery);
    // The window closed cleanly: the file goes; a later write makes it again.
    void remove();

private:
    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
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
