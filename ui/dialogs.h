// Every dialog the window opens goes through this interface, so tests replace
// it and never block on a real one.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QDialog;

namespace zirvane::ui {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    enum class Buttons { Ok, OkCancel };
    // An application-modal message box; the answer is not used.
    virtual void message(const QString& text, const QString& title, Buttons buttons) = 0;
    // A yes/no question; true for yes.
    virtual bool ask(const QString& text, const QString& title) = 0;
    // `filter` as the design writes it: "Pxw files (*.pxw)|*.PXW". Nothing when cancelled.
    virtual std::optional<QString> openFile(const QString& filter) = 0;
    // The save dialog adds `defaultSuffix` when none was typed and asks before
    // replacing an existing file.
    virtual std::optional<QString> saveFile(const QString& filter, const QString& defaultSuffix) = 0;
    // The shared colour dialog, opened at `initial`; nothing when cancelled.
    virtual std::optional<QColor> chooseColour(const QColor& initial) = 0;
    // Shows one of the program's own boxes (the About box) modally; by default
    // runs its event loop until it closes.
    virtual void showModal(QDialog& dialog);
};

}  // namespace zirvane::ui
