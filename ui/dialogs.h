// Every dialog the window opens goes through this interface, so tests replace
// it and never block on a real one.
#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QDialog;

namespace zirvane::ui {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    enum class Buttons { Ok, OkCancel };
    // An application-modal message box; the answer is not used.
    virtual void message(const QString& text, const QString& title, Buttons buttons) = 0;
    // A yes/no question; true for yes. Return answers No unless `yesIsDefault`.
    virtual bool ask(const QString& text, const QString& title, bool yesIsDefault = false) = 0;
    // Before work that is not saved would be lost: Save, Discard or Cancel.
    enum class SaveAnswer { Save, Discard, Cancel };
    virtual SaveAnswer askToSave(const QString& text, const QString& title) = 0;
    // `filter` as the design writes it: "Pxw files (*.pxw)|*.PXW". Nothing when cancelled.
    virtual std::optional<QString> openFile(const QString& filter) = 0;
    // The save dialog adds `defaultSuffix` when none was typed and asks before
    // replacing an existing file.
    virtual std::optional<QString> saveFile(const QString& filter, const QString& defaultSuffix) = 0;

    // Dialogs that offer more than one file type, the first chosen at the
    // start. By default they fall back to the dialogs above.
    struct FileType {
        QString filter;         // as the design writes it
        QString defaultSuffix;  // added when the name has none (save only)
    };
    struct SaveChoice {
        QString name;
        int type = 0;  // the index of the file type chosen in the dialog
    };
    using OpenChoice = SaveChoice;
    // Starts on the first file type; the name chosen.
    std::optional<QString> openFileOfTypes(const QStringList& filters)
    {
        const std::optional<OpenChoice> chosen = openFileOfTypes(filters, 0);
        return chosen ? std::optional<QString>(chosen->name) : std::nullopt;
    }
    // Starts on the file type `initialType` (an index into `filters`).
    virtual std::optional<OpenChoice> openFileOfTypes(const QStringList& filters, int initialType)
    {
        const std::optional<QString> name = openFile(filters.join('|'));
        return name ? std::optional<OpenChoice>(OpenChoice{*name, initialType}) : std::nullopt;
    }
    // The file type last chosen in the dialog called `dialog` (0 before any),
    // which it opens on the next time. Kept while the program runs; the real
    // dialogs keep it in the settings.
    virtual int lastFileType(const QString& dialog) const { return fileTypes_.value(dialog, 0); }
    virtual void rememberFileType(const QString& dialog, int type) { fileTypes_.insert(dialog, type); }
    virtual std::optional<SaveChoice> saveFileOfTypes(const std::vector<FileType>& types)
    {
        const std::optional<QString> name = saveFile(types.front().filter, types.front().defaultSuffix);
        return name ? std::optional<SaveChoice>(SaveChoice{*name, 0}) : std::nullopt;
    }
    // The shared colour dialog, opened at `initial`; nothing when cancelled.
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
    // Shows one of the program's own boxes (the About box) modally; by default
    // runs its event loop until it closes.
    virtual void showModal(QDialog& dialog);

private:
    QHash<QString, int> fileTypes_;
};

}  // namespace zirvane::ui
