// The main window's layout and design defaults, the screen check, the views
// and gauges the engine drives, the timer and the About box.
#include <QBackingStore>
#include <QElapsedTimer>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>

#include "engine/core/guards.h"
#include "engine/formats/listing.h"
#include "engine/undo/reset_and_undo.h"
#include "generators/generators.h"
#include "ui/Unit2.h"
#include "ui/gauges.h"
#include "ui/operations_window.h"
#include "ui/qt_dialogs.h"
#include "ui_fixture.h"
#include "zirvane/version.h"

namespace zirvane::ui::testing {
namespace {

using Window = FormTest;

QStringList TabCaptions(const QTabWidget* control)
{
    QStringList captions;
    for (int i = 0; i < control->count(); ++i)
        captions << control->tabText(i);
    return captions;
}

TEST_F(Window, HasTheDesignsCaptionSizeAndBottomRow)
{
    EXPECT_EQ(form->windowTitle(), "Zirvane 2.0");
    EXPECT_EQ(form->minimumSize(), QSize(800, 553));
    EXPECT_EQ(form->maximumSize(), QSize(800, 553));

    const struct {
        const char* name;
        QRect geometry;
    } placed[] = {
        {"PageControl1", {514, 8, 285, 537}}, {"Undoknop", {0, 520, 161, 28}}, {"Edit1", {168, 520, 41, 21}},
        {"CGauge1", {213, 520, 204, 25}},     {"Tussengauge", {424, 520, 81, 25}},
    };
    for (const auto& control : placed)
        if (auto* widget = find<QWidget>(control.name)) {
            EXPECT_EQ(widget->geometry(), control.geometry) << control.name;
        }
    EXPECT_EQ(find<QPushButton>("Undoknop")->text(), "Undo");
    EXPECT_EQ(text("Edit1"), "0");
    EXPECT_EQ(find<QProgressBar>("CGauge1")->orientation(), Qt::Horizontal);

    auto* timer = form->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
}

TEST_F(Window, PagesComeInTabOrderAndOpenOnTheirStartPages)
{
    auto* top = find<QTabWidget>("PageControl1");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(TabCaptions(top), (QStringList{"Create", "Distort", "Layer", "Color", "Blurs", "File"}));
    EXPECT_EQ(top->currentIndex(), 0);

    const struct {
        const char* name;
        QStringList captions;
        const char* start;
    } inner[] = {
        {"PageControl2", {"Envmap", "Clear", "Plasma", "Picture", "Sub", "Fractal", "Cells"}, "Fractal"},
        {"PageControl3", {"Sin", "Twirl", "Offset", "Map"}, "Map"},
        {"PageControl5", {"Mix", "Xchg", "Shade", "Copy", "Mul", "Add", "Max", "Mixmap"}, "Shade"},
        {"PageControl4", {"Invert", "Contrast", "Bright", "Sine", "Scale", "HSV", "Colorize", "Emboss"}, "HSV"},
        {"PageControl6", {"Normal", "Direction"}, "Direction"},
    };
    for (std::size_t i = 0; i < std::size(inner); ++i) {
        auto* control = find<QTabWidget>(inner[i].name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(TabCaptions(control), inner[i].captions) << inner[i].name;
        EXPECT_EQ(control->tabText(control->currentIndex()), inner[i].start) << inner[i].name;
        EXPECT_EQ(control->geometry(), QRect(5, 8, 273, 495)) << inner[i].name;
        // Each sits on the top-level page of its own caption.
        EXPECT_EQ(control->parentWidget(), top->widget(int(i))) << inner[i].name;
    }
    EXPECT_EQ(top->widget(5)->findChild<QTabWidget*>(), nullptr);
}

TEST(WindowScreen, NarrowScreensEndTheProgramWideOnesCentreTheWindow)
{
    const struct {
        QSize screen;
        bool refused;
        bool centred;
    } cases[] = {
        {{799, 600}, true, false},
        {{800, 600}, false, false},
        {{1024, 768}, false, true},
        {{1280, 1024}, false, true},
    };
    for (const auto& c : cases) {
        FakeDialogs dialogs;
        TForm1 form(dialogs, c.screen);
        EXPECT_EQ(form.endRequested(), c.refused) << c.screen.width();
        if (c.refused) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, "Please change your screenresolution to 800x600 or higher!");
            EXPECT_EQ(dialogs.messages[0].title, "Error");
            EXPECT_EQ(dialogs.messages[0].buttons, Dialogs::Buttons::Ok);
        } else {
            EXPECT_TRUE(dialogs.messages.empty()) << c.screen.width();
        }
        // Centred by the outer size; at exactly 800 pixels, before any frame
        // is known, the client area starts at the screen's corner.
        const QSize outer = form.frameGeometry().size();
        const QPoint expected = c.centred ? QPoint(c.screen.width() / 2 - outer.width() / 2,
                                                   c.screen.height() / 2 - outer.height() / 2)
                                          : QPoint(0, 0);
        if (!c.refused) {
            EXPECT_EQ(form.pos(), expected) << c.screen.width();
            EXPECT_EQ(form.geometry().topLeft(), expected) << c.screen.width();
        }
        // The engine is set up in every case: an empty list and black layers.
        EXPECT_EQ(form.engine().FilterCount, 0);
        EXPECT_EQ(form.layerView(3).pixel(0, 0), 0xFF000000u);
    }
}

TEST_F(Window, LayerViewsShowTheirPixelsAtTheirPlaces)
{
    const QPoint corners[] = {{0, 0}, {0, 258}, {258, 0}, {258, 258}};
    for (int layer = 0; layer < kLayerCount; ++layer) {
        engine().pixels(layer).fill(0x00112233u + std::uint32_t(layer));
        engine().pixels(layer)[7 * kSide + 5] = 0xFF445566u;  // a top byte the view ignores
        ShowLayer(engine(), layer);
    }
    // Drawing off and the preview buffer leave the views alone.
    {
        const DrawingOff off(engine());
        engine().pixels(0).fill(0x00FFFFFF);
        ShowLayer(engine(), 0);
    }
    ShowLayer(engine(), kPreviewBuffer);

    const QImage window = form->grab().toImage();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        EXPECT_EQ(form->layerView(layer).pixel(0, 0), 0xFF112233u + std::uint32_t(layer)) << layer;
        EXPECT_EQ(form->layerView(layer).pixel(5, 7), 0xFF445566u) << layer;
        EXPECT_EQ(window.pixel(corners[layer] + QPoint(5, 7)), 0xFF445566u) << layer;
        EXPECT_EQ(window.pixel(corners[layer] + QPoint(255, 255)), 0xFF112233u + std::uint32_t(layer)) << layer;
    }
}

TEST_F(Window, GaugesFollowTheEngine)
{
    auto* bar = find<QProgressBar>("CGauge1");
    Outlets& outlets = engine().outlets();
    outlets.ReplayGaugeRange(0, 9);
    outlets.ReplayGaugePosition(4);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 9);
    EXPECT_EQ(bar->value(), 4);
    // A one-record replay ends full, not in Qt's busy animation.
    outlets.ReplayGaugeRange(0, 0);
    EXPECT_LT(bar->minimum(), bar->maximum());
    outlets.ReplayGaugePosition(0);
    EXPECT_EQ(bar->value(), bar->maximum());

    auto* pie = find<PieGauge>("Tussengauge");
    outlets.InnerGaugeRange(0, 8);
    outlets.InnerGaugePosition(2);
    EXPECT_EQ(pie->percentDone(), 25);
    outlets.InnerGaugePosition(9);
    EXPECT_EQ(pie->position(), 8);
    EXPECT_EQ(pie->percentDone(), 100);
    outlets.InnerGaugeRange(3, 3);
    EXPECT_EQ(pie->percentDone(), 0);
}

// Counts the paint events a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

using ShownWindow = ShownFormTest;

// The pie shows whole percents: it is drawn again when the percent changes,
// and an operation's thousands of smaller moves, or a new range showing the
// same percent, draw nothing.
TEST_F(ShownWindow, ThePieIsDrawnAgainWhenItsPercentChanges)
{
    auto* pie = find<PieGauge>("Tussengauge");
    pie->setRange(0, 1000);
    QCoreApplication::processEvents();
    PaintCount paints(pie);
    const struct {
        int position, paints;
    } moves[] = {{5, 0}, {9, 0}, {10, 1}, {19, 0}, {1000, 1}, {0, 1}};
    for (const auto& move : moves) {
        paints.paints = 0;
        pie->setPosition(move.position);
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.paints, move.paints) << move.position;
    }
    pie->setPosition(500);
    const struct {
        int minimum, maximum, paints;
    } ranges[] = {{0, 1000, 0}, {250, 750, 0}, {0, 2000, 1}, {0, 500, 1}, {500, 500, 1}, {0, 0, 0}};
    for (const auto& range : ranges) {
        QCoreApplication::processEvents();
        paints.paints = 0;
        pie->setRange(range.minimum, range.maximum);
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.paints, range.paints) << range.minimum << "-" << range.maximum;
    }
}

// A change draws again only the views whose layers it changed, and each of
// those must be drawn: what the window's backing store holds at every view
// after each kind of change is what the view shows (the engine's layer, or a
// step's below the band that says so).
TEST_F(ShownWindow, EveryChangeDrawsTheViewsItChanged)
{
    QBackingStore* store = form->backingStore();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->paintDevice()->devType(), int(QInternal::Image));
    const QPoint corners[] = {{0, 0}, {0, 258}, {258, 0}, {258, 258}};
    const auto expectDrawn = [&](const char* change) {
        // A change may choose a row in the operations window, which asks for
        // the views' drawing from the event loop's next turn.
        for (int turn = 0; turn < 2; ++turn)
            QCoreApplication::processEvents();
        const QImage& drawn = *static_cast<const QImage*>(store->paintDevice());
        if (!form->shownStep())
            EXPECT_EQ(form->layerView(0).pixel(9, 9), 0xFF000000u | engine().pixels(0)[9 * kSide + 9]) << change;
        // The bottom row is never left held after a change.
        EXPECT_TRUE(find<QProgressBar>("CGauge1")->updatesEnabled()) << change;
        EXPECT_TRUE(find<QLineEdit>("Edit1")->updatesEnabled()) << change;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const QImage& view = form->layerView(layer);
            int wrong = 0;
            for (int y = layer % 2 == 0 && form->shownStep() ? 20 : 0; y < kSide; ++y) {
                const auto* line = reinterpret_cast<const std::uint32_t*>(drawn.constScanLine(corners[layer].y() + y));
                for (int x = 0; x < kSide; ++x)
                    wrong += (line[corners[layer].x() + x] | 0xFF000000u) != view.pixel(x, y);
            }
            EXPECT_EQ(wrong, 0) << change << ", layer " << layer;
        }
    };
    // Steps that each write one layer, so that most changes leave most views as they were.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        choose("Plasmalayerkiezer", layer);
        click("Plasmaknop");
    }
    choose("Invertkiezer", 1);
    click("Invertknop");
    expectDrawn("Do");
    OperationsWindow& operations = form->openOperations();
    const auto statementOf = [&](int step) {
        FilterRecord header;
        std::copy_n(engine().FilterList.begin() + step * kRecordSize, kRecordSize, header.begin());
        return QString::fromStdString(DescribeRecord(header));
    };
    const QString stone = QString(ZIRVANE_SOURCE_DIR) + "/examples/textures/stone.pxw";
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"the Undo button", [&] { click("Undoknop"); }},
        {"Ctrl+Z", [&] { press(QKeySequence(Qt::CTRL | Qt::Key_Z)); }},
        {"Ctrl+Y", [&] { press(QKeySequence(Qt::CTRL | Qt::Key_Y)); }},
        {"an edit of step 2",
         [&] { emit operations.textApplied(1, statementOf(1).replace("layer=1", "layer=3")); }},
        {"a step deleted", [&] { emit operations.removeRequested(0); }},
        {"a load",
         [&] {
             dialogs.openAnswers = {stone};
             click("Loadpxwknop");
         }},
        {"Ctrl+Z after the load", [&] { press(QKeySequence(Qt::CTRL | Qt::Key_Z)); }},
        {"Reset", [&] { click("newpxwknop"); }},
    };
    for (const auto& change : changes) {
        const std::vector<std::uint8_t> before = TextureFileBytes(engine());
        change.make();
        EXPECT_NE(TextureFileBytes(engine()), before) << change.change;
        expectDrawn(change.change);
    }
}

// The engine calls the outlets after every record, and a record may take
// microseconds: the window draws the gauges, runs the events and changes the
// count box at most once a frame (16 ms), yet each gauge holds the last value
// it was given, a replay's first record runs the events, what was held back
// is drawn when the events next run, and the count box shows the last count
// when the replay's last record is done or its layers are shown.
TEST_F(ShownWindow, ReplayDrawsTheGaugesAndRunsTheEventsAtMostOnceAFrame)
{
    auto* bar = find<QProgressBar>("CGauge1");
    auto* pie = find<PieGauge>("Tussengauge");
    auto* count = find<QLineEdit>("Edit1");
    QCoreApplication::processEvents();
    PaintCount barPaints(bar), piePaints(pie);
    int countChanges = 0;
    QObject::connect(count, &QLineEdit::textChanged, [&] { ++countChanges; });
    int eventsRun = 0, pumpsThatRan = 0;
    const auto queueOne = [&] { QMetaObject::invokeMethod(form.get(), [&] { ++eventsRun; }, Qt::QueuedConnection); };
    Outlets& outlets = engine().outlets();
    constexpr int kCalls = 400;

    QElapsedTimer clock;
    clock.start();
    queueOne();
    outlets.ReplayGaugeRange(0, kCalls - 1);
    for (int i = 0; i < kCalls; ++i) {
        outlets.CountBoxChanged(i + 1);
        if (i == 0)
            EXPECT_EQ(count->text(), "1") << "the replay's first count shows at once";
        outlets.ReplayGaugePosition(i);
        EXPECT_EQ(bar->value(), i);
        outlets.InnerGaugeRange(0, kCalls - 1);
        outlets.InnerGaugePosition(i);
        EXPECT_EQ(pie->position(), i);
        const int before = eventsRun;
        outlets.PumpEvents();
        if (i == 0)
            EXPECT_EQ(eventsRun, 1) << "the replay's first record runs the events";
        pumpsThatRan += eventsRun > before;
        queueOne();
    }
    const int frames = int(clock.elapsed() / 16) + 1;
    EXPECT_EQ(count->text(), QString::number(kCalls));
    EXPECT_LE(countChanges, frames + 1);
    EXPECT_LE(pumpsThatRan, frames);
    EXPECT_LE(barPaints.paints, frames);
    // Drawn during the operation, and by the events that ran.
    EXPECT_LE(piePaints.paints, 2 * frames);

    barPaints.paints = piePaints.paints = 0;
    QCoreApplication::processEvents();
    EXPECT_EQ(barPaints.paints, 1);
    EXPECT_EQ(piePaints.paints, 1);
    EXPECT_EQ(bar->value(), kCalls - 1);
    EXPECT_EQ(pie->percentDone(), 100);

    // A replay that stops short of its last record (a list cut off) ends by
    // showing the layers; after it every count shows at once.
    outlets.ReplayGaugeRange(0, 9);
    outlets.CountBoxChanged(1);
    outlets.CountBoxChanged(2);
    outlets.ReplayGaugePosition(1);
    outlets.LayerShown(0, engine().pixels(0));
    EXPECT_EQ(count->text(), "2");
    outlets.CountBoxChanged(3);
    EXPECT_EQ(count->text(), "3");
}

// A replay shorter than a frame (an undo, an edit near the end) runs the
// events at its first record, yet draws the gauge and the count box once, at
// its end, with the values it ended on.
TEST_F(ShownWindow, AShortReplayDrawsTheGaugeAndTheCountBoxOnceAtItsEnd)
{
    auto* bar = find<QProgressBar>("CGauge1");
    auto* count = find<QLineEdit>("Edit1");
    QCoreApplication::processEvents();
    PaintCount barPaints(bar), countPaints(count);
    int eventsRun = 0;
    QMetaObject::invokeMethod(form.get(), [&] { ++eventsRun; }, Qt::QueuedConnection);
    Outlets& outlets = engine().outlets();
    outlets.ReplayGaugeRange(0, 9);
    for (int i = 0; i < 10; ++i) {
        outlets.CountBoxChanged(i + 1);
        outlets.ReplayGaugePosition(i);
        if (i < 9)
            outlets.PumpEvents();
    }
    EXPECT_EQ(eventsRun, 1);
    EXPECT_EQ(barPaints.paints, 0);
    EXPECT_EQ(countPaints.paints, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(barPaints.paints, 1);
    EXPECT_EQ(countPaints.paints, 1);
    EXPECT_EQ(bar->value(), 9);
    EXPECT_EQ(count->text(), "10");

    // A change that still waits to be drawn when a replay starts (a load
    // empties the count box first) is drawn with what lies under it, when
    // the events run, not left out.
    outlets.CountBoxChanged(0);
    countPaints.paints = 0;
    outlets.ReplayGaugeRange(0, 9);
    outlets.CountBoxChanged(1);
    outlets.ReplayGaugePosition(0);
    outlets.PumpEvents();
    EXPECT_EQ(countPaints.paints, 1);
    outlets.ReplayGaugePosition(9);
    QCoreApplication::processEvents();
    EXPECT_EQ(countPaints.paints, 1);  // what it shows was drawn
    EXPECT_EQ(count->text(), "1");
}

// The replay gauge keeps its drawing and draws it again while it shows the
// same share done: each drawing, kept or not, is the one a progress bar makes
// itself.
TEST_F(ShownWindow, TheReplayGaugeDrawsAsAProgressBarDoesKeptOrNot)
{
    auto* gauge = qobject_cast<ReplayGauge*>(find<QProgressBar>("CGauge1"));
    ASSERT_NE(gauge, nullptr);
    auto* plain = new QProgressBar(form.get());
    plain->setGeometry(gauge->geometry());
    const struct {
        int minimum, maximum, value;
        bool kept;
    } states[] = {
        {0, 99, 0, true},    {0, 99, 37, false}, {0, 255, 255, false}, {0, 254, 254, true},
        {0, 254, 0, false},  {0, 255, 0, true},  {0, 9, 3, false},     {0, 3, 1, true},
        {10, 19, 13, true},  {0, 9, 4, false},
    };
    for (const auto& state : states) {
        // Changed as the window changes it, drawn once, by the grab.
        for (QProgressBar* bar : {static_cast<QProgressBar*>(gauge), plain}) {
            bar->setUpdatesEnabled(false);
            bar->setRange(state.minimum, state.maximum);
            bar->setValue(state.value);
            bar->setUpdatesEnabled(true);
        }
        const QImage drawn = gauge->grab().toImage(), expected = plain->grab().toImage();
        EXPECT_EQ(gauge->drewKept(), state.kept) << state.value << " of " << state.minimum << "-" << state.maximum;
        EXPECT_TRUE(drawn == expected) << state.value << " of " << state.minimum << "-" << state.maximum;
    }
    // Another look (a disabled bar) is drawn anew.
    gauge->setEnabled(false);
    plain->setEnabled(false);
    const QImage drawn = gauge->grab().toImage();
    EXPECT_FALSE(gauge->drewKept());
    EXPECT_TRUE(drawn == plain->grab().toImage());
}

TEST_F(Window, TimerStirsOnlyTheStirValue)
{
    engine().GlobalSeed = 0x0F0F0F0F;
    form->Timer1Timer();
    EXPECT_EQ(engine().StirValue, (0u + 131231u) ^ 0x0F0F0F0Fu);
    EXPECT_EQ(engine().GlobalSeed, 0x0F0F0F0Fu);
    EXPECT_EQ(engine().FilterCount, 0);
}

TEST_F(Window, AboutShowsTheAboutBoxModally)
{
    click("Button2");
    EXPECT_EQ(dialogs.modals, std::vector<QString>{"About"});
    TForm2& about = form->aboutBox();
    EXPECT_FALSE(about.isVisible());
    auto* title = about.findChild<QLabel*>("Titlelabel");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Zirvane II");
    EXPECT_EQ(title->font().pixelSize(), 32);
    auto* version = about.findChild<QLabel*>("Versionlabel");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "Version " ZIRVANE_VERSION_STRING);
    auto* ok = about.findChild<QPushButton*>("Button1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "Ok, ok");
    about.show();
    ok->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(QtFilterText, DesignFiltersBecomeQtFiltersInBothLetterCases)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Pxw files (*.pxw)|*.PXW", "Pxw files (*.pxw *.PXW)"},
        {"Targa files (*.tga)|*.TGA", "Targa files (*.tga *.TGA)"},
        {"Raw (*.raw)|*.raw;*.Bin|All files|*.*", "Raw (*.raw *.RAW *.bin *.BIN);;All files (*.*)"},
    };
    for (const auto& [design, qt] : cases)
        EXPECT_EQ(QtFilter(design), qt) << design;
}

}  // namespace
}  // namespace zirvane::ui::testing
