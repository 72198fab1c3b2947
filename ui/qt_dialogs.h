// The dialogs of the real program: Qt's message boxes, file dialogs and colour dialog.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/dialogs.h"

namespace zirvane::ui {

// The design writes a filter as "Description|pattern[;pattern]|..."; Qt wants
// "Description (patterns)". Each pattern is offered in both letter cases, as
// the file systems here tell them apart: "Pxw files (*.pxw)|*.PXW" becomes
// "Pxw files (*.pxw *.PXW)".
QString QtFilter(const QString& designFilter);

class QtDialogs : public Dialogs {
public:
    // The window the dialogs belong to; none before it exists.
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& text, const QString& title, Buttons buttons) override;
    bool ask(const QString& text, const QString& title, bool yesIsDefault = false) override;
    SaveAnswer askToSave(const QString& text, const QString& title) override;
    // Each file dialog opens in the folder it last took a file from, kept in
    // the settings under its name (fileDialogName).
    std::optional<QString> openFile(const QString& filter) override;
    using Dialogs::openFileOfTypes;
    std::optional<OpenChoice> openFileOfTypes(const QStringList& filters, int initialType) override;
    std::optional<QString> saveFile(const QString& filter, const QString& defaultSuffix) override;
    std::optional<SaveChoice> saveFileOfTypes(const std::vector<FileType>& types) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;
    // Kept in the settings, so a dialog opens on its last file type after a restart too.
    int lastFileType(const QString& dialog) const override;
    void rememberFileType(const QString& dialog, int type) override;

    // What a file dialog is called in the settings: "Open" or "Save" and its
    // first file type's description ("Open Pxw files"). `mode` is a
    // QFileDialog::AcceptMode.
    static QString fileDialogName(int mode, const QString& firstFilter);

private:
    std::optional<SaveChoice> runFileDialog(int mode, const std::vector<FileType>& types, int initialType = 0);
    QPointer<QWidget> parent_;
};

}  // namespace zirvane::ui
