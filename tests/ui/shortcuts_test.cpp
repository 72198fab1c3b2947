// The keyboard: the shortcuts of the File buttons, Ctrl+Z going through the
// edit history rather than pressing Undo, Return on a page, and the boxes that
// take typing. Ctrl+S, which presses no button, is with the File page's saving.
#include <algorithm>

#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using Shortcuts = ShownFormTest;

TEST_F(Shortcuts, PressTheFileButtonsAndTheirTipsSaySo)
{
    struct Case {
        const char* button;
        QKeySequence keys;
        const char* tip;
    };
    const Case cases[] = {
        {"Loadpxwknop", QKeySequence(Qt::CTRL | Qt::Key_O), "Ctrl+O"},
        {"Button1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "Ctrl+Shift+S"},
        {"Savetgaknop", QKeySequence(Qt::CTRL | Qt::Key_E), "Ctrl+E"},
        {"newpxwknop", QKeySequence(Qt::CTRL | Qt::Key_N), "Ctrl+N"},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        auto* button = find<QPushButton>(c.button);
        const auto counting = QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        press(c.keys);
        EXPECT_EQ(clicks, 1) << c.button;
        EXPECT_TRUE(button->toolTip().contains(c.tip)) << c.button;
        QObject::disconnect(counting);
    }
    // Ctrl+Z no longer presses Undo: it goes back one change, and the tip says so.
    int undoClicks = 0;
    QObject::connect(find<QPushButton>("Undoknop"), &QPushButton::clicked, [&undoClicks] { ++undoClicks; });
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(undoClicks, 0);
    for (const char* keys : {"Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y"})
        EXPECT_TRUE(find<QPushButton>("Undoknop")->toolTip().contains(keys)) << keys;
    EXPECT_TRUE(find<QPushButton>("Button1")->toolTip().contains("Ctrl+S saves"));
    // Each opened its dialog as its button does.
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "Pxw files (*.pxw)|*.PXW");
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].filter, "Targa files (*.tga)|*.TGA");
    EXPECT_EQ(dialogs.saveRequests[1].moreFilters, (QStringList{"PNG files (*.png)|*.PNG", "DDS files (*.dds)|*.DDS"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Return where the focus is: a focused button is pressed, a typable box
// commits and runs nothing, and elsewhere on a page the page's Do runs.
TEST_F(Shortcuts, ReturnPressesTheFocusedButtonCommitsABoxOrRunsThePagesDo)
{
    const auto returnOn = [this](const char* name, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                                 Qt::Key key = Qt::Key_Return) {
        QWidget* widget = find<QWidget>(name);
        widget->setFocus();
        QTest::keyClick(widget, key, modifiers);
    };
    choose("Invertkiezer", 2);
    returnOn("Invertkiezer2");
    ASSERT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(LastRecord(engine()), MakeRecord(Opcode::Invert, {2}));
    EXPECT_EQ(find<QPushButton>("Invertknop")->toolTip(), "Do invert (Return)");
    returnOn("PlasmaXaantal", Qt::KeypadModifier, Qt::Key_Enter);
    ASSERT_EQ(engine().FilterCount, 2);
    EXPECT_EQ(LastRecord(engine())[0], OpcodeByte(Opcode::Plasma));

    // A focused Preview previews; the page's Do does not run.
    returnOn("Plasmapreviewknop");
    EXPECT_FALSE(find<PreviewImage>("Plasmapreview")->image().isNull());
    // Twirl's "128" resets its bar.
    slide("Twirlbar", 3);
    returnOn("Twirlresetknop");
    EXPECT_EQ(find<QSlider>("Twirlbar")->value(), 128);
    // A typed hue moves its bar and runs nothing.
    auto* hue = find<QLineEdit>("Hsvbox");
    hue->setFocus();
    hue->selectAll();
    QTest::keyClicks(hue, "200");
    QTest::keyClick(hue, Qt::Key_Return);
    EXPECT_EQ(find<QSlider>("Hsvbar")->value(), 200);
    // The File page has no Do, but its buttons take Return.
    returnOn("Button2");
    EXPECT_EQ(dialogs.modals, std::vector<QString>{"About"});
    EXPECT_EQ(engine().FilterCount, 2);

    // Not with a modifier, and not on a page without a Do.
    returnOn("Invertkiezer2", Qt::ShiftModifier);
    returnOn("Savetgakiezer1");
    EXPECT_EQ(engine().FilterCount, 2);
}

// The boxes that take typing show what runs: a typed whole number moves the
// bar, held within its range, on Return or when the box loses the focus;
// anything else typed is put back.
TEST_F(Shortcuts, TypedNumbersMoveTheirBarsAndAnythingElseIsPutBack)
{
    struct Box {
        const char* box;
        const char* bar;
        int maximum;
    };
    const Box boxes[] = {{"Envbox", "Envmapbar", 255},
                         {"Cellaantalbox", "Cellaantalkiezer", 100},
                         {"Cellmulbox", "Cellmulkiezer", 255},
                         {"Hsvbox", "Hsvbar", 255},
                         {"Hsvsatbox", "Hsvsatbar", 255}};
    // The value the bar takes before it is held within its range; nothing: put back.
    struct Typed {
        const char* text;
        std::optional<int> moved;
        bool byReturn;
    };
    const Typed typings[] = {
        {"50", 50, true},          {" 007 ", 7, false},     {"+12", 12, true}, {"300", 300, true},
        {"99999999999999999999999", 1 << 30, false},        {"-5", -5, true},  {"12abc", {}, true},
        {"", {}, false},           {"4.5", {}, true},       {"0x10", {}, false},
    };
    auto* elsewhere = find<QWidget>("Undoknop");
    for (const Box& b : boxes) {
        auto* box = find<QLineEdit>(b.box);
        auto* bar = find<QSlider>(b.bar);
        ASSERT_TRUE(box && bar);
        for (const Typed& t : typings) {
            SCOPED_TRACE(std::string(b.box) + " \"" + t.text + "\"");
            bar->setValue(bar->minimum() + 1);
            const int before = bar->value();
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, t.text);
            if (t.byReturn)
                QTest::keyClick(box, Qt::Key_Return);
            else
                elsewhere->setFocus();
            const int expected = t.moved ? std::clamp(*t.moved, bar->minimum(), b.maximum) : before;
            EXPECT_EQ(bar->value(), expected);
            EXPECT_EQ(box->text(), QString::number(expected));
        }
    }
    EXPECT_EQ(engine().FilterCount, 0);

    // What the box shows is what the Do records: 50 points, not the bar's 14 before.
    slide("Cellaantalkiezer", 14);
    auto* points = find<QLineEdit>("Cellaantalbox");
    points->setFocus();
    points->selectAll();
    QTest::keyClicks(points, "50");
    find<QPushButton>("Cellknop")->setFocus();
    click("Cellknop");
    ASSERT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(LastRecord(engine())[3], 50);
}

}  // namespace
}  // namespace zirvane::ui::testing
