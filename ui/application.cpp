#include "ui/application.h"

#include <QGuiApplication>
#include <QIcon>

namespace zirvane::ui {

namespace {

// The application icon, drawn at every size the desktop asks for.
QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512})
        icon.addFile(QString(":/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

void ConfigureApplication()
{
    QGuiApplication::setWindowIcon(ApplicationIcon());
    // Lets the desktop match the window to the installed desktop file and its icon.
    QGuiApplication::setDesktopFileName("io.github.zirvane.Zirvane");
}

}  // namespace zirvane::ui
