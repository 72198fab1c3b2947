// The window: its layer refresh (ShowLayer turning a layer into its view
// image), and the 255-record fixture loaded, undone, redone and edited through
// the real main window on the offscreen platform, with its gauge, count box,
// event pumping, repaints, step cache, history and recovery file. Each of
// these stands beside its engine twin (bench/replay.cpp, bench/edit.cpp).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/edit/record_list.h"
#include "engine/formats/listing.h"
#include "fixture.h"
#include "ui/Unit1.h"
#include "ui/dialogs.h"
#include "ui/operations_window.h"
#include "ui/qt_dialogs.h"

namespace {

using namespace zirvane;
using zirvane::ui::TForm1;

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

// The Load dialog always chooses the fixture; nothing else is ever asked.
class FixtureDialogs final : public ui::Dialogs {
public:
    void message(const QString&, const QString&, Buttons) override {}
    bool ask(const QString&, const QString&, bool) override { return false; }
    SaveAnswer askToSave(const QString&, const QString&) override { return SaveAnswer::Discard; }
    std::optional<QString> openFile(const QString&) override
    {
        return QString::fromStdString(bench::Mixed255Path());
    }
    std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
};

// The main window shown, with the fixture loaded through its Load button.
struct Window {
    Window()
    {
        form.show();
        load();
    }
    // The Load button, and the event loop's turn after the handler that
    // draws what it changed.
    void load()
    {
        form.LoadTexture();
        settle();
    }
    static void settle() { QCoreApplication::processEvents(); }

    // The application comes before any widget.
    QApplication& application = Application();
    FixtureDialogs dialogs;
    TForm1 form{dialogs, QSize(1024, 768)};
};

void BM_ShowLayerIntoView(benchmark::State& state)
{
    Application();
    ui::QtDialogs dialogs;
    TForm1 form(dialogs, QSize(1024, 768));
    Engine& e = form.engine();
    for (int i = 0; i < kPixels; ++i)
        e.pixels(0)[i] = std::uint32_t(i) * 2654435761u & 0xFFFFFF;
    for (auto _ : state) {
        ShowLayer(e, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShowLayerIntoView);

// BM_LoadMixed255 through the window: the file read, the replay with the
// gauge, count box and events, the history entry, the recovery file handed to
// its writer and the repaint. A load takes no copies of its steps and makes
// their pictures only while the Operations window shows them: with 1, it is
// open beside it and shows all 255 steps.
void BM_WindowLoadMixed255(benchmark::State& state)
{
    Window w;
    if (state.range(0))
        w.form.openOperations();
    for (auto _ : state) {
        w.load();
        if (w.form.engine().FilterCount != kMaxRecords)
            state.SkipWithError("the fixture does not load");
    }
}
BENCHMARK(BM_WindowLoadMixed255)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The Undo button takes the last record off (BM_EditorUndoMixed255); Ctrl+Z
// puts it back, untimed.
void BM_WindowUndoMixed255(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        w.form.UndoknopClick();
        Window::settle();
        state.PauseTiming();
        w.form.UndoChange();
        Window::settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowUndoMixed255)->Unit(benchmark::kMillisecond);

// Ctrl+Shift+Z makes the Undo button's change again after Ctrl+Z took it
// back: the same rebuild as BM_EditorUndoMixed255, from the history.
void BM_WindowRedoMixed255(benchmark::State& state)
{
    Window w;
    w.form.UndoknopClick();
    for (auto _ : state) {
        state.PauseTiming();
        w.form.UndoChange();
        Window::settle();
        state.ResumeTiming();
        w.form.RedoChange();
        Window::settle();
    }
}
BENCHMARK(BM_WindowRedoMixed255)->Unit(benchmark::kMillisecond);

// BM_EditStep/k through the Operations window: step k's statement, with one
// parameter byte changed and back at the next iteration, applied as text.
void BM_WindowEditStep(benchmark::State& state)
{
    Window w;
    ui::OperationsWindow& operations = w.form.openOperations();
    Window::settle();
    const int k = int(state.range(0)) - 1;
    const RecordList original = RecordList::Of(w.form.engine());
    const std::vector<std::uint8_t> changed = bench::WithOneByteChanged(original, k);
    FilterRecord header;
    std::copy_n(changed.begin(), kRecordSize, header.begin());
    const QString statements[] = {QString::fromStdString(DescribeRecord(header)),
                                  QString::fromStdString(DescribeRecord(original.header(k)))};
    int next = 0;
    for (auto _ : state) {
        emit operations.textApplied(k, statements[next]);
        Window::settle();
        next = 1 - next;
    }
    if (RecordList::Of(w.form.engine()).count() != kMaxRecords)
        state.SkipWithError("the edit was refused");
}
BENCHMARK(BM_WindowEditStep)->Arg(1)->Arg(250)->Arg(255)->Unit(benchmark::kMillisecond);

}  // namespace
