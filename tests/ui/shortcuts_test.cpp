// The keyboard: the shortcuts of the File buttons and Undo, and Return on a
// page pressing its Do button. Ctrl+S, which presses no button, is with the
// File page's saving.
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
        {"Undoknop", QKeySequence(Qt::CTRL | Qt::Key_Z), "Ctrl+Z"},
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
    EXPECT_TRUE(find<QPushButton>("Undoknop")->toolTip().contains("Ctrl+Y"));
    EXPECT_TRUE(find<QPushButton>("Button1")->toolTip().contains("Ctrl+S saves"));
    // Each opened its dialog as its button does.
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "Pxw files (*.pxw)|*.PXW");
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].filter, "Targa files (*.tga)|*.TGA");
    EXPECT_EQ(dialogs.saveRequests[1].moreFilters, QStringList{"PNG files (*.png)|*.PNG"});
    EXPECT_EQ(dialogs.messages.size(), 1u);  // Undo on the empty list
}

TEST_F(Shortcuts, ReturnOnAPagePressesItsDoButton)
{
    choose("Invertkiezer", 2);
    QTest::keyClick(find<QWidget>("Invertkiezer2"), Qt::Key_Return);
    ASSERT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(LastRecord(engine()), MakeRecord(Opcode::Invert, {2}));
    EXPECT_EQ(find<QPushButton>("Invertknop")->toolTip(), "Do invert (Return)");

    QTest::keyClick(find<QWidget>("PlasmaXaantal"), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(find<QWidget>("Plasmapreviewknop"), Qt::Key_Return);
    EXPECT_EQ(engine().FilterCount, 3);
    EXPECT_EQ(list()[kRecordSize], OpcodeByte(Opcode::Plasma));

    // Not with a modifier, and not on the File page, which has no Do button.
    QTest::keyClick(find<QWidget>("Invertkiezer2"), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(find<QWidget>("Savetgakiezer1"), Qt::Key_Return);
    EXPECT_EQ(engine().FilterCount, 3);
}

}  // namespace
}  // namespace zirvane::ui::testing
