// The program's window set up as the program sets it up, with the real
// dialogs, for the tests under an X server: it opens the main window and then
// one of its boxes, as a click would, so the test can read what the window
// system was told about each window.
//
//   zirvane-window-probe                    the main window only
//   zirvane-window-probe undo               Undo on the empty list ("Jerk!")
//   zirvane-window-probe about              the About box
#include <QApplication>
#include <QTimer>

#include <cstdio>

#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/qt_dialogs.h"
#include "ui/settings.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    zirvane::ui::NameApplication();
    zirvane::ui::ConfigureApplication();
    zirvane::ui::QtDialogs dialogs;
    zirvane::ui::TForm1 form(dialogs);
    dialogs.setParent(&form);
    form.show();
    const QString action = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Once the main window is up; each box then runs its own event loop until it is closed.
    QTimer::singleShot(200, &form, [&] {
        if (action == "undo")
            form.UndoknopClick();
        else if (action == "about")
            form.Button2Click();
        else if (!action.isEmpty())
            std::fprintf(stderr, "unknown action %s\n", argv[1]);
    });
    return QApplication::exec();
}
