// Undo from the undo snapshots, which must equal a full replay, and redo
// (Ctrl+Shift+Z, Ctrl+Y), which a new operation, a reset or a load ends.
#include <QProgressBar>

#include "engine/undo/reset_and_undo.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

class UndoRedo : public ShownFormTest {
protected:
    // The engine's own undo on a copy of the window's state.
    std::vector<Layer> undoneByFullReplay()
    {
        Engine copy;
        const Engine& e = engine();
        copy.FilterList = e.FilterList;
        copy.FilterCount = e.FilterCount, copy.FilterListLength = e.FilterListLength, copy.PictureCount = e.PictureCount;
        copy.GlobalSeed = e.GlobalSeed;
        UndoLast(copy);
        return Layers(copy);
    }
};

TEST_F(UndoRedo, UndoFromSnapshotsEqualsAFullReplayAndRedoBringsTheRecordsBack)
{
    // Ten records of four kinds, seeded ones among them.
    for (int i = 0; i < 10; ++i) {
        if (i % 3 == 0) {
            click("Subplasmrandomizeknop");
            choose("Subplasmakiezer", i % 4);
            click("Subplasmaknop");
        } else if (i % 3 == 1) {
            choose("Plasmalayerkiezer", i % 4);
            click("Plasmaknop");
        } else {
            choose("Invertkiezer", (i + 1) % 4);
            click("Invertknop");
        }
    }
    ASSERT_EQ(engine().FilterCount, 10);
    EXPECT_EQ(form->undoHistory().SnapshotCount(), 2);  // at 4 and 8 records
    const std::vector<Layer> before = Layers(engine());
    const std::vector<std::uint8_t> recorded = list();

    for (int count = 9; count >= 6; --count) {
        const std::vector<Layer> expected = undoneByFullReplay();
        if (count % 2)
            click("Undoknop");
        else
            press(QKeySequence::Undo);
        EXPECT_EQ(engine().FilterCount, count);
        EXPECT_EQ(text("Edit1"), QString::number(count));
        EXPECT_TRUE(Layers(engine()) == expected) << count;
        EXPECT_EQ(form->layerView(0).pixel(9, 9), 0xFF000000u | engine().pixels(0)[9 * 256 + 9]);
        auto* gauge = find<QProgressBar>("CGauge1");
        EXPECT_EQ(gauge->value(), gauge->maximum());
    }

    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(text("Edit1"), "10");
    EXPECT_TRUE(Layers(engine()) == before);
    EXPECT_EQ(list(), recorded);
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));  // nothing left to redo
    EXPECT_EQ(engine().FilterCount, 10);

    // A new operation, a reset and a load each end what could be redone.
    click("Undoknop");
    click("Invertknop");
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(engine().FilterCount, 10);
    click("Undoknop");
    click("newpxwknop");
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(engine().FilterCount, 0);
    click("Invertknop");
    dialogs.saveAnswers = {path("one.pxw")};
    click("Button1");
    click("Undoknop");
    dialogs.openAnswers = {path("one.pxw")};
    click("Loadpxwknop");
    click("Undoknop");
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));  // the loaded record comes back, not the undone one
    EXPECT_EQ(engine().FilterCount, 1);
    EXPECT_FALSE(form->undoHistory().RedoOpcode());
    EXPECT_TRUE(dialogs.messages.empty());

    // The Undo button's message is as it was.
    click("Undoknop");
    click("Undoknop");
    expectMessages({{"Would you like -1 filters?", "Jerk!", Dialogs::Buttons::Ok}});
}

}  // namespace
}  // namespace zirvane::ui::testing
