// The window's layer refresh: ShowLayer turning a layer into its view image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "engine/core/engine.h"
#include "ui/Unit1.h"
#include "ui/qt_dialogs.h"

namespace {

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "zirvane-bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's settings and recovery file go to a folder of the run's own, never the user's.
    static const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    static QApplication application(argc, argv);
    return application;
}

void BM_ShowLayerIntoView(benchmark::State& state)
{
    Application();
    zirvane::ui::QtDialogs dialogs;
    zirvane::ui::TForm1 form(dialogs, QSize(1024, 768));
    zirvane::Engine& e = form.engine();
    for (int i = 0; i < zirvane::kPixels; ++i)
        e.pixels(0)[i] = std::uint32_t(i) * 2654435761u & 0xFFFFFF;
    for (auto _ : state) {
        zirvane::ShowLayer(e, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShowLayerIntoView);

}  // namespace
