// The program: the main window and its hidden About box, until the window closes.
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <exception>

#include "ui/Unit1.h"
#include "ui/qt_dialogs.h"
#include "zirvane/version.h"

namespace {

// Answered before the application starts, so it needs no display.
bool AsksForVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    return false;
}

// The application icon, drawn at every size the desktop asks for.
QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512})
        icon.addFile(QString(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

int main(int argc, char** argv)
{
    if (AsksForVersion(argc, argv)) {
        std::printf("zirvane %s\n", ZIRVANE_VERSION_STRING);
        return 0;
    }
    QApplication application(argc, argv);
    // The task-bar text; the window's own caption stays "Zirvane 2.0".
    QApplication::setApplicationDisplayName("PXW 2");
    QApplication::setWindowIcon(ApplicationIcon());
    // Lets the desktop match the window to the installed desktop file and its icon.
    QGuiApplication::setDesktopFileName("io.github.zirvane.Zirvane");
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
