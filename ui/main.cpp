// The program: the main window and its hidden About box, until the window closes.
#include <QApplication>
#include <QMessageBox>

#include <exception>

#include "ui/Unit1.h"
#include "ui/qt_dialogs.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The task-bar text; the window's own caption stays "Zirvane 2.0".
    QApplication::setApplicationDisplayName("PXW 2");
    try {
        zirvane::ui::QtDialogs dialogs;
        zirvane::ui::TForm1 form(dialogs);
        if (form.endRequested())
            return 0;
        dialogs.setParent(&form);
        form.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, "Zirvane 2.0", QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
