// The window tests run headless: a QApplication on the offscreen platform,
// with the program's names and its settings and recovery files in a scratch
// folder of this test process's own, never the user's.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/settings.h"

int main(int argc, char** argv)
{
    // Test discovery runs this program without the test environment.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* scratch = std::getenv("TEST_TMPDIR");
    const QTemporaryDir home(QString::fromLocal8Bit(scratch ? scratch : "/tmp") + "/zirvane-ui-home-XXXXXX");
    if (!home.isValid())
        return 1;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")).constData(), 1);
    setenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")).constData(), 1);
    QApplication application(argc, argv);
    zirvane::ui::NameApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
