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
    bool ask(const QString& text, const QString& title) override;
    SaveAnswer askToSave(const QString& text, const QString& title) override;
    std::optional<QString> openFile(const QString& filter) override;
    std::optional<QString> saveFile(const QString& filter, const QString& defaultSuffix) override;
    // The default suffix follows the file type chosen in the dialog.
    std::optional<SaveChoice> saveFileOfTypes(const std::vector<FileType>& types) override;
    std::optional<QColor> chooseColour(const QColor& initial) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace zirvane::ui
