// The program's window set up as the program sets it up, with the real
// dialogs, for the tests under an X server: it opens the main window and then
// one of its boxes, as a click would, so the test can read what the window
// system was told about each window.
//
//   zirvane-window-probe                    the main window only
//   zirvane-window-probe undo               Undo on the empty list ("Jerk!")
//   zirvane-window-probe about              the About box
//   zirvane-window-probe pages FOLDER       a screenshot of every page into FOLDER, then ends
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/qt_dialogs.h"
#include "ui/page_control.h"
#include "ui/settings.h"

namespace {

// Lets the X server draw what changed.
void Settle()
{
    QApplication::processEvents();
    QEventLoop wait;
    QTimer::singleShot(150, &wait, &QEventLoop::quit);
    wait.exec();
}

// Each page of the window in turn, from the screen as the X server shows it
// (the window manager's frame too): NN-Top-Inner.png in `folder`.
int ScreenshotPages(QWidget& form, const QString& folder)
{
    QDir().mkpath(folder);
    auto* top = form.findChild<zirvane::ui::PageControl*>("PageControl1");
    int shot = 0;
    for (int t = 0; t < top->count(); ++t) {
        top->setCurrentIndex(t);
        auto* inner = top->currentWidget()->findChild<zirvane::ui::PageControl*>();
        for (int i = 0; i < (inner ? inner->count() : 1); ++i) {
            if (inner)
                inner->setCurrentIndex(i);
            Settle();
            const QRect frame = form.frameGeometry();
            const QPixmap picture = form.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            const QString name = QString("%1-%2%3.png")
                                     .arg(++shot, 2, 10, QChar('0'))
                                     .arg(top->tabText(t), inner ? "-" + inner->tabText(i) : QString());
            if (!picture.save(QDir(folder).filePath(name))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                return 1;
            }
            std::printf("%s\n", qPrintable(QDir(folder).filePath(name)));
        }
    }
    return 0;
}

}  // namespace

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
    if (action == "pages") {
        if (argc < 3)
            return 2;
        Settle();
        return ScreenshotPages(form, QString::fromLocal8Bit(argv[2]));
    }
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
