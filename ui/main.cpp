// The program: the main window and its hidden About box, until the window closes.
#include <QApplication>
#include <QMessageBox>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "engine/core/record_walk.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"
#include "ui/Unit1.h"
#include "ui/application.h"
#include "ui/qt_dialogs.h"
#include "ui/settings.h"
#include "zirvane/version.h"

namespace {

// For the crash-recovery test: applies the records of the texture file named
// by ZIRVANE_APPLY_RECORDS one at a time, as their Do buttons would, then says
// so on standard output, and the test kills the program.
void ApplyRecordsForTest(zirvane::ui::TForm1& form)
{
    const QByteArray file = qgetenv("ZIRVANE_APPLY_RECORDS");
    if (file.isEmpty())
        return;
    std::vector<std::uint8_t> bytes;
    if (!zirvane::ReadTextureFile(file.toStdString(), bytes).ok)
        return;
    const zirvane::TextureHeader header = *zirvane::ReadTextureHeader(bytes);
    zirvane::RecordWalk walk(header.body);
    int applied = 0;
    for (int i = 0; i < header.count && walk.Next(); ++i)
        if (const zirvane::OperationRow* row = zirvane::RunnableRow(walk.record())) {
            row->run(form.engine(), walk.record(), walk.picture());
            ++applied;
        }
    // Killed once it says so: by then the recovery file must hold every record.
    form.flushRecovery();
    std::printf("applied %d records\n", applied);
    std::fflush(stdout);
}

// Answered before the application starts, so it needs no display.
bool AsksForVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (AsksForVersion(argc, argv)) {
        std::printf("zirvane %s\n", ZIRVANE_VERSION_STRING);
        return 0;
    }
    QApplication application(argc, argv);
    // Qt has taken its own options; what is left is at most the file to open.
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].startsWith('-'))) {
        std::fprintf(stderr, "usage: zirvane [FILE.pxw | FILE.pxt]\n       zirvane --version\n");
        return 2;
    }
    // The names of the settings and of the recovery folder.
    zirvane::ui::NameApplication();
    zirvane::ui::ConfigureApplication();
    try {
        zirvane::ui::QtDialogs dialogs;
        zirvane::ui::TForm1 form(dialogs);
        if (form.endRequested())
            return 0;
        dialogs.setParent(&form);
        form.show();
        form.startWith(arguments.value(0));
        ApplyRecordsForTest(form);
        return QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, "Zirvane 2.0", QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
