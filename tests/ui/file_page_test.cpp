// The File page and Undo: the dialogs they open, every message they show, and
// the exclusion of other actions while a replay lets events run.
#include <QDir>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>

#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using Buttons = Dialogs::Buttons;

class FilePage : public FormTest {
protected:
    void write(const QString& name, const std::vector<std::uint8_t>& bytes) const
    {
        WriteFile(path(name), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    // Clears of the given layers, one record each.
    void clear(std::initializer_list<int> layers)
    {
        for (int layer : layers) {
            choose("Clearkiezer", layer);
            click("ClearButton");
        }
    }
};

// The page's additions (and every later one) live in the free space: the
// designed controls stand first, in the design's order, with nothing between them.
TEST_F(FilePage, DesignedControlsComeFirstInOrderAndEveryAdditionBelowThem)
{
    find<QTabWidget>("PageControl1")->setCurrentIndex(5);
    form->show();
    auto* sheet = find<QWidget>("FileSheet");
    ASSERT_NE(sheet, nullptr);
    const auto onSheet = [sheet](const QWidget* widget) {
        return QRect(widget->mapTo(sheet, QPoint(0, 0)), widget->size());
    };
    const char* designed[] = {"Loadpxwknop", "Button1", "Savetgaknop", "Savetgakiezer",
                              "newpxwknop",  "Button2", "Lovelabel"};
    std::vector<const QWidget*> designedWidgets;
    int bottom = 0;
    for (const char* name : designed) {
        auto* widget = find<QWidget>(name);
        ASSERT_NE(widget, nullptr);
        const QRect rect = onSheet(widget);
        EXPECT_GE(rect.top(), bottom) << name;
        bottom = rect.bottom() + 1;
        designedWidgets.push_back(widget);
    }
    EXPECT_LT(onSheet(find<QWidget>("Loadpxwknop")).top(), 20);
    int additions = 0;
    for (const QWidget* widget : sheet->findChildren<QWidget*>()) {
        const bool partOfDesign = std::any_of(designedWidgets.begin(), designedWidgets.end(), [widget](const QWidget* d) {
            return d == widget || d->isAncestorOf(widget) || widget->isAncestorOf(d);
        });
        if (partOfDesign || !widget->isVisible())
            continue;
        ++additions;
        EXPECT_GE(onSheet(widget).top(), bottom) << widget->objectName().toStdString();
    }
    EXPECT_GT(additions, 0);
}

TEST_F(FilePage, SaveWritesTheListAndLoadReplaysIt)
{
    paint(1, 0x123456);
    clear({2, 0});
    dialogs.saveAnswers = {path("two.pxw")};
    click("Button1");
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filter, "Pxw files (*.pxw)|*.PXW");
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, "pxw");
    EXPECT_EQ(bytesOf("two.pxw"),
              (std::vector<std::uint8_t>{'P', 'X', 'W', 2, 6, 2, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0}));

    paint(3, 0xABCDEF);
    dialogs.openAnswers = {path("two.pxw")};
    click("Loadpxwknop");
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "Pxw files (*.pxw)|*.PXW");
    EXPECT_TRUE(dialogs.messages.empty());
    // The load blanks every layer before it replays, so layer 1's paint is gone too.
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_EQ(engine().pixels(layer)[4242], 0u) << layer;
    EXPECT_EQ(form->layerView(3).pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(engine().FilterCount, 2);
    EXPECT_EQ(text("Edit1"), "2");
    auto* gauge = find<QProgressBar>("CGauge1");
    EXPECT_EQ(gauge->value(), gauge->maximum());
    EXPECT_FALSE(engine().ReplayGuard);
    EXPECT_FALSE(form->hasUnsavedChanges());

    // A cancelled dialog changes nothing and leaves the guard off.
    click("Loadpxwknop");
    click("Button1");
    EXPECT_EQ(engine().FilterCount, 2);
    EXPECT_FALSE(engine().ReplayGuard);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FilePage, LoadReportsFilesThatAreNoTextureAndEmptyTextures)
{
    write("junk.pxw", {'P', 'X', 'Q', 1, 6, 0, 0, 0, 0, 0, 0, 0, 0});
    write("empty.pxw", {'P', 'X', 'W', 0});
    clear({1});
    paint(2, 0x777777);

    dialogs.openAnswers = {path("junk.pxw"), path("missing.pxw")};
    click("Loadpxwknop");
    click("Loadpxwknop");
    EXPECT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(engine().pixels(2)[0], 0x777777u);
    EXPECT_EQ(text("Edit1"), "1");

    dialogs.openAnswers = {path("empty.pxw")};
    click("Loadpxwknop");
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_EQ(engine().pixels(2)[0], 0u);
    EXPECT_EQ(form->layerView(2).pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(text("Edit1"), "0");
    EXPECT_FALSE(form->hasUnsavedChanges());
    // A file that cannot be read says why below the design's message.
    expectMessages({{"File is not an PXW!", "File error", Buttons::OkCancel},
                    {"File is not an PXW!\nNo such file", "File error", Buttons::OkCancel},
                    {"Texture has 0 filters!", "Error", Buttons::OkCancel}});
}

TEST_F(FilePage, CountBoxShowsTheCountAfterALoadWhoseRecordsAreAllSkipped)
{
    clear({0, 1});
    ASSERT_EQ(text("Edit1"), "2");
    // An unknown opcode and a layer byte above 3: both drop out of the list.
    write("skipped.pxw", zirvane::testing::Pxw(2, {zirvane::testing::Bytes(zirvane::testing::UnknownRecord(0xEE)),
                                                   FileRecord(Opcode::Clear, {4})}));
    dialogs.openAnswers = {path("skipped.pxw")};
    click("Loadpxwknop");
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_EQ(text("Edit1"), "0");
}

TEST_F(FilePage, SaveReactsToItsTwoHiddenNamesAndReportsAFileItCannotCreate)
{
    auto* love = find<QLabel>("Lovelabel");
    EXPECT_TRUE(love->text().isEmpty());
    EXPECT_EQ(love->font().pixelSize(), 40);

    dialogs.saveAnswers = {path("KTOW.pxw"), path("for ktow.pxw"), path("ik hou van rix.pxw"),
                           path("no such folder/x.pxw")};
    click("Button1");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(love->text().isEmpty());
    click("Button1");
    // The dedication comes first; the file is written after it all the same.
    expectMessages({{"Het volgende lied is opgedragen aan K-tow:", "Bot", Buttons::Ok}});
    EXPECT_EQ(bytesOf("for ktow.pxw"), (std::vector<std::uint8_t>{'P', 'X', 'W', 0}));
    click("Button1");
    EXPECT_EQ(love->text(), "Ik ook van jou!");
    EXPECT_EQ(bytesOf("ik hou van rix.pxw").size(), 4u);

    clear({0});
    click("Button1");
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages.back().text, "File creation failed!\nNo such folder");
    EXPECT_EQ(dialogs.messages.back().title, "File error");
    EXPECT_EQ(dialogs.messages.back().buttons, Buttons::OkCancel);
    EXPECT_TRUE(form->hasUnsavedChanges());
    EXPECT_EQ(love->text(), "Ik ook van jou!");
}

TEST_F(FilePage, SaveAddsPxwToANameThatDoesNotEndInIt)
{
    const std::vector<std::uint8_t> empty{'P', 'X', 'W', 0};
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {{"exp.png", "exp.png.pxw"}, {"a.b.c", "a.b.c.pxw"}, {"kept.PXW", "kept.PXW"},
                          {"kept.pxw", "kept.pxw"},   {"pxw", "pxw.pxw"}};
    for (const Case& c : cases) {
        dialogs.saveAnswers = {path(c.typed)};
        click("Button1");
        EXPECT_EQ(bytesOf(c.written), empty) << c.typed;
    }
    EXPECT_FALSE(QFile::exists(path("exp.png")));
    EXPECT_TRUE(dialogs.questions.empty());

    // A file of the name with .pxw added is replaced only when the user says so.
    clear({1});
    dialogs.saveAnswers = {path("exp.png"), path("exp.png")};
    dialogs.askAnswers = {false, true};
    click("Button1");
    EXPECT_EQ(bytesOf("exp.png.pxw"), empty);
    click("Button1");
    EXPECT_EQ(bytesOf("exp.png.pxw").size(), 4u + 9u);
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[0].text, "exp.png.pxw exists already. Replace it?");
    EXPECT_FALSE(form->hasUnsavedChanges());
}

TEST_F(FilePage, SaveTgaWritesTheChosenLayer)
{
    paint(2, 0x00123456);
    engine().pixels(2)[255 * kSide] = 0x00ABCDEF;
    choose("Savetgakiezer", 2);
    dialogs.saveAnswers = {path("layer.tga"), path("no such folder/x.tga")};
    click("Savetgaknop");
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filter, "Targa files (*.tga)|*.TGA");
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, "tga");
    EXPECT_EQ(bytesOf("layer.tga"), TargaBytes(engine().pixels(2)));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterCount, 0);

    click("Savetgaknop");
    expectMessages({{"File creation failed!\nNo such folder", "File error", Buttons::OkCancel}});
}

TEST_F(FilePage, LayerExportsDoNothingWhileTheLayerChooserShowsNone)
{
    find<RadioGroup>("Savetgakiezer")->setItemIndex(-1);
    dialogs.saveAnswers = {path("none.tga"), path("none.png")};
    click("Savetgaknop");
    click("Normalmapknop");
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_FALSE(QFile::exists(path("none.tga")));
    EXPECT_FALSE(QFile::exists(path("none.png")));
}

TEST_F(FilePage, UndoRemovesTheLastRecordAndRefusesAnEmptyList)
{
    clear({3, 1});
    paint(0, 0x444444);  // not recorded: the rebuild from black drops it
    click("Undoknop");
    EXPECT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(engine().FilterListLength, 9);
    EXPECT_EQ(text("Edit1"), "1");
    EXPECT_EQ(engine().pixels(0)[0], 0u);
    EXPECT_TRUE(engine().RecordingEnabled);

    click("Undoknop");
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_EQ(text("Edit1"), "0");
    EXPECT_TRUE(dialogs.messages.empty());
    click("Undoknop");
    expectMessages({{"Would you like -1 filters?", "Jerk!", Buttons::Ok}});
    EXPECT_FALSE(engine().ReplayGuard);
    EXPECT_EQ(engine().FilterCount, 0);
}

TEST_F(FilePage, ResetEmptiesTheListAndBlanksTheLayersButKeepsTheSeed)
{
    clear({2, 2});
    paint(1, 0x010203);
    engine().GlobalSeed = 0xDEADBEEF;
    choose("Clearkiezer", 3);
    click("newpxwknop");
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_EQ(engine().FilterListLength, 0);
    EXPECT_EQ(engine().pixels(1)[99], 0u);
    EXPECT_EQ(form->layerView(1).pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(text("Edit1"), "0");
    EXPECT_EQ(engine().GlobalSeed, 0xDEADBEEFu);
    EXPECT_EQ(find<RadioGroup>("Clearkiezer")->itemIndex(), 3);
    EXPECT_FALSE(form->hasUnsavedChanges());
}

// Replay lets events run after each record; clicks that arrive then must not
// touch the list being rebuilt.
TEST_F(FilePage, ClicksDuringAReplayAreIgnored)
{
    clear({0, 1, 2});
    dialogs.saveAnswers = {path("three.pxw")};
    click("Button1");
    const std::vector<std::uint8_t> saved = list();

    int replaysSeen = 0;
    const auto clickEverything = [&] {
        replaysSeen += form->replaying();
        for (const char* name : {"Undoknop", "Loadpxwknop", "ClearButton", "Button1", "Savetgaknop", "newpxwknop"})
            click(name);
    };
    dialogs.saveAnswers = {path("during.pxw"), path("during.tga")};
    dialogs.openAnswers = {path("three.pxw"), path("three.pxw")};

    QMetaObject::invokeMethod(form.get(), clickEverything, Qt::QueuedConnection);
    click("Loadpxwknop");
    EXPECT_EQ(replaysSeen, 1);
    EXPECT_EQ(list(), saved);
    EXPECT_EQ(engine().FilterCount, 3);

    QMetaObject::invokeMethod(form.get(), clickEverything, Qt::QueuedConnection);
    click("Undoknop");
    EXPECT_EQ(replaysSeen, 2);
    EXPECT_EQ(engine().FilterCount, 2);
    EXPECT_EQ(list(), std::vector<std::uint8_t>(saved.begin(), saved.begin() + 18));

    // Only the first load asked for a file; no save dialog opened during the replays.
    EXPECT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(engine().ReplayGuard);
    EXPECT_TRUE(engine().RecordingEnabled);
}

}  // namespace
}  // namespace zirvane::ui::testing
