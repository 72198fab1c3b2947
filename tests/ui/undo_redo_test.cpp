// The Undo button, which takes the last record off from the kept copies and
// must equal a full replay, and the edit history (Ctrl+Z back, Ctrl+Shift+Z
// and Ctrl+Y forward), which goes over every change, Reset and Load among
// them, and puts back each change's document with its list.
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
    // The layers a load of the bytes leaves.
    static std::vector<Layer> loaded(const std::vector<std::uint8_t>& file)
    {
        const auto e = std::make_unique<Engine>();
        EXPECT_TRUE(LoadTextureBytes(*e, file).ok);
        return Layers(*e);
    }
    void back() { press(QKeySequence(Qt::CTRL | Qt::Key_Z)); }
    void forward(bool y = true)
    {
        press(y ? QKeySequence(Qt::CTRL | Qt::Key_Y) : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    }
};

TEST_F(UndoRedo, TheUndoButtonEqualsAFullReplayAndEachClickIsAChangeTheHistoryGoesBackOver)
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
    EXPECT_EQ(form->editor().steps().CopyCount(), 2);  // at 4 and 8 records
    const std::vector<Layer> before = Layers(engine());
    const std::vector<std::uint8_t> recorded = list();

    for (int count = 9; count >= 6; --count) {
        const std::vector<Layer> expected = undoneByFullReplay();
        click("Undoknop");
        EXPECT_EQ(engine().FilterCount, count);
        EXPECT_EQ(text("Edit1"), QString::number(count));
        EXPECT_TRUE(Layers(engine()) == expected) << count;
        EXPECT_EQ(form->layerView(0).pixel(9, 9), 0xFF000000u | engine().pixels(0)[9 * 256 + 9]);
        auto* gauge = find<QProgressBar>("CGauge1");
        EXPECT_EQ(gauge->value(), gauge->maximum());
    }
    EXPECT_EQ(form->history().Size(), 1 + 10 + 4);

    // Back over the four clicks, with both forward keys between.
    back();
    back();
    forward(false);
    back();
    back();
    back();
    forward();
    back();
    EXPECT_EQ(text("Edit1"), "10");
    EXPECT_TRUE(Layers(engine()) == before);
    EXPECT_EQ(list(), recorded);
    // Further back, the operations themselves.
    back();
    EXPECT_EQ(engine().FilterCount, 9);
    forward();
    EXPECT_EQ(list(), recorded);

    // A new change drops what was ahead.
    back();
    back();
    click("Invertknop");
    forward();
    EXPECT_EQ(engine().FilterCount, 9);
    EXPECT_FALSE(form->history().CanGoForward());
    EXPECT_TRUE(dialogs.messages.empty());

    // The Undo button's message is as it was, and it changes nothing.
    const int entries = form->history().Size();
    click("newpxwknop");
    click("Undoknop");
    expectMessages({{"Would you like -1 filters?", "Jerk!", Dialogs::Buttons::Ok}});
    EXPECT_EQ(form->history().Size(), entries + 1);
}

TEST_F(UndoRedo, ResetAndLoadAreChangesTooAndEachPutsBackItsDocument)
{
    dialogs.defaultSaveQuestionAnswer = Dialogs::SaveAnswer::Discard;
    choose("Invertkiezer", 1);
    click("Invertknop");
    dialogs.saveAnswers = {path("a.pxw")};
    click("Button1");
    const std::vector<std::uint8_t> a = bytesOf("a.pxw");
    click("Plasmaknop");
    const std::vector<std::uint8_t> aChanged = TextureFileBytes(engine());
    // b.pxw: one clear record.
    const std::vector<std::uint8_t> b = zirvane::testing::Pxw(1, {FileRecord(Opcode::Clear, {2})});
    WriteFile(path("b.pxw"), QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));
    dialogs.openAnswers = {path("b.pxw")};
    click("Loadpxwknop");
    ASSERT_EQ(TextureFileBytes(engine()), b);
    click("newpxwknop");
    EXPECT_EQ(engine().FilterCount, 0);

    struct Step {
        const char* what;
        bool back;
        std::vector<std::uint8_t> file;
        QString document;  // its file
        bool modified;
    };
    const Step steps[] = {
        {"the reset undone", true, b, path("b.pxw"), false},
        {"the load undone", true, aChanged, path("a.pxw"), true},
        {"the plasma undone", true, a, path("a.pxw"), false},
        {"the plasma again", false, aChanged, path("a.pxw"), true},
    };
    for (const Step& step : steps) {
        if (step.back)
            back();
        else
            forward();
        EXPECT_EQ(TextureFileBytes(engine()), step.file) << step.what;
        expectLayers(loaded(step.file));
        EXPECT_EQ(form->document().file, step.document) << step.what;
        EXPECT_EQ(form->hasUnsavedChanges(), step.modified) << step.what;
        EXPECT_EQ(find<QLabel>("Documentlabel")->text().endsWith("*"), step.modified) << step.what;
    }
    // A save in place writes the texture shown into its own file, never into b.pxw.
    press(QKeySequence::Save);
    EXPECT_EQ(bytesOf("a.pxw"), aChanged);
    EXPECT_EQ(bytesOf("b.pxw"), b);
    EXPECT_FALSE(form->hasUnsavedChanges());
    // What was the saved state of a.pxw is now a change from the file.
    back();
    EXPECT_EQ(TextureFileBytes(engine()), a);
    EXPECT_TRUE(form->hasUnsavedChanges());
    forward();
    forward();
    EXPECT_EQ(TextureFileBytes(engine()), b);
    EXPECT_EQ(form->document().file, path("b.pxw"));
    EXPECT_FALSE(form->hasUnsavedChanges());
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace zirvane::ui::testing
