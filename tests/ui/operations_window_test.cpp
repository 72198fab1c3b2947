// The "Operations" window: the list in step with the texture, a step shown in
// the views, a step edited on its page or as its statement, deleted, moved,
// duplicated and inserted, each one change in the history, and the limits.
#include <QListWidget>
#include <QProcess>

#include "engine/formats/listing.h"
#include "engine/replay/dispatch.h"
#include "ui/operations_window.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using zirvane::testing::Pxw;

class Operations : public ShownFormTest {
protected:
    OperationsWindow& window() { return form->openOperations(); }
    // Keys reach a window's shortcuts while it is the active one.
    void activate(QWidget* w)
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QListWidget* rows() { return find<QListWidget>("Operationslist"); }
    // Loads a texture file of these records through the Load button.
    void load(const std::vector<std::vector<std::uint8_t>>& records, const QString& name = "t.pxw")
    {
        const std::vector<std::uint8_t> file = Pxw(int(records.size()), records);
        WriteFile(path(name), QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size())));
        dialogs.openAnswers = {path(name)};
        click("Loadpxwknop");
        ASSERT_EQ(engine().FilterCount, int(records.size()));
    }
    // The engine after a load of the list's bytes from black.
    static std::unique_ptr<Engine> loaded(const std::vector<std::uint8_t>& file)
    {
        auto e = std::make_unique<Engine>();
        LoadTextureBytes(*e, file);
        return e;
    }
    // The layers are a load of the list as it stands, and the views a load of
    // its steps up to the one they show.
    void expectRebuilt(const std::string& where)
    {
        SCOPED_TRACE(where);
        const std::vector<std::uint8_t> file = TextureFileBytes(engine());
        expectLayers(Layers(*loaded(file)));
        const RecordList list = RecordList::Of(engine());
        RecordList shown = list;
        while (form->shownStep() && shown.count() > *form->shownStep() + 1)
            shown.remove(shown.count() - 1);
        std::vector<std::uint8_t> head{'P', 'X', 'W', std::uint8_t(shown.count())};
        head.insert(head.end(), shown.bytes().begin(), shown.bytes().end());
        const auto views = loaded(head);
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_EQ(form->layerView(layer).pixel(5, 9), 0xFF000000u | views->pixels(layer)[9 * kSide + 5]) << layer;
    }
    QStringList texts()
    {
        QStringList all;
        for (int i = 0; i < rows()->count(); ++i)
            all << rows()->item(i)->text();
        return all;
    }
    static std::vector<std::uint8_t> plasma(int layer, int xSines)
    {
        return FileRecord(Opcode::Plasma, {layer, xSines, 2, 10, 20, 0, 0, 1});
    }
};

TEST_F(Operations, TheListFollowsTheTextureWithNumbersStatementsAndPictures)
{
    // On a screen with room beside the main window.
    form = std::make_unique<TForm1>(dialogs, QSize(1920, 1080));
    form->show();
    activate(form.get());
    press(QKeySequence(Qt::CTRL | Qt::Key_L));
    auto* ops = form->findChild<OperationsWindow*>("Operationswindow");
    ASSERT_NE(ops, nullptr);
    EXPECT_TRUE(ops->isVisible());
    EXPECT_TRUE(ops->windowFlags() & Qt::Tool);
    // Beside the main window, not over it.
    EXPECT_FALSE(ops->frameGeometry().intersects(form->frameGeometry()));
    EXPECT_EQ(ops->windowTitle(), "Operations — New texture");
    ops->close();
    click("Operationsknop");
    EXPECT_TRUE(ops->isVisible());

    choose("Plasmalayerkiezer", 2);
    slide("PlasmaXaantal", 3);
    click("Plasmaknop");
    choose("Invertkiezer", 2);
    click("Invertknop");
    choose("Clearkiezer", 1);
    click("ClearButton");
    EXPECT_EQ(texts(), (QStringList{"1  plasma layer=2 xsines=3 ysines=1 xshift=0 yshift=0 channel=R", "2  invert layer=2",
                                    "3  clear layer=1"}));
    EXPECT_EQ(ops->windowTitle(), "Operations — New texture*");
    // Each picture is the layer its step wrote as the step left it, at 48 x 48.
    const std::vector<std::uint8_t> file = TextureFileBytes(engine());
    for (int n = 1; n <= 3; ++n) {
        std::vector<std::uint8_t> head(file.begin(), file.begin() + 4 + 9 * n);
        head[3] = std::uint8_t(n);
        const auto reference = loaded(head);
        StepCache::Thumbnail expected;
        MakeThumbnail(reference->pixels(file[4 + 9 * (n - 1) + 1]), expected);
        const QImage& shown = ops->thumbnail(n - 1);
        ASSERT_EQ(shown.size(), QSize(48, 48));
        EXPECT_EQ(shown.pixel(7, 30) & 0xFFFFFFu, expected[30 * 48 + 7]) << n;
        EXPECT_EQ(rows()->item(n - 1)->icon().availableSizes().value(0), QSize(48, 48)) << n;
    }
    // A double click opens the step on its page: the list tells it as a
    // double click on the row does (the offscreen platform makes none of two clicks).
    emit rows()->itemDoubleClicked(rows()->item(1));
    EXPECT_TRUE(find<QWidget>("InvertSheet")->isVisible());
    EXPECT_EQ(find<QLabel>("Operationsnote")->text(),
              "Step 2 is open on the Invert page: change it there, then Apply to step 2.");
    EXPECT_EQ(find<RadioGroup>("Invertkiezer")->itemIndex(), 2);
    // The Undo button and the history keep it in step.
    click("Undoknop");
    EXPECT_EQ(rows()->count(), 2);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(rows()->count(), 3);
    dialogs.saveAnswers = {path("three.pxw")};
    click("Button1");
    EXPECT_EQ(ops->windowTitle(), "Operations — three.pxw");
}

// A load takes no copies of its steps, and makes their pictures only while
// the list shows them: opening the list makes what it shows, a step chosen
// far from any copy takes the copies, and every picture, view and rebuild
// comes out as a load of the steps up to it.
TEST_F(Operations, ALoadKeepsNothingForTheListUntilTheListOrAStepIsLookedAt)
{
    std::vector<std::vector<std::uint8_t>> records;
    for (int i = 0; i < 10; ++i)
        records.push_back(i % 3 == 2 ? FileRecord(Opcode::Invert, {i % 4}) : plasma(i % 4, 1 + i % 5));
    const StepCache& steps = form->editor().steps();
    const auto expectPictures = [&](const char* where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(steps.ThumbnailsStanding(), engine().FilterCount);
        const std::vector<std::uint8_t> file = TextureFileBytes(engine());
        for (int n = 1; n <= engine().FilterCount; ++n) {
            std::vector<std::uint8_t> head(file.begin(), file.begin() + 4 + 9 * n);
            head[3] = std::uint8_t(n);
            StepCache::Thumbnail expected;
            MakeThumbnail(loaded(head)->pixels(file[4 + 9 * (n - 1) + 1]), expected);
            EXPECT_EQ(window().thumbnail(n - 1).pixel(7, 30) & 0xFFFFFFu, expected[30 * 48 + 7]) << n;
        }
    };

    load(records);
    EXPECT_EQ(steps.ThumbnailsStanding(), 0);
    EXPECT_EQ(steps.CopyCount(), 0);
    window();
    expectPictures("the list opened after the load");
    EXPECT_EQ(steps.CopyCount(), 2);
    window().chooseStep(8);
    expectRebuilt("step 9 shown");

    // Open while another texture loads: its pictures, still no copies.
    window().chooseStep(std::nullopt);
    std::swap(records[1], records[7]);
    load(records, "u.pxw");
    EXPECT_EQ(steps.CopyCount(), 0);
    expectPictures("a load with the list open");
    window().chooseStep(8);
    expectRebuilt("step 9 of the second texture shown");
    EXPECT_EQ(steps.CopyCount(), 2);
    emit window().textApplied(2, "invert layer=1");
    expectRebuilt("step 3 edited");
    expectPictures("step 3 edited");

    // Closed, a load keeps nothing; an edit rebuilds from black and the views are a load.
    window().chooseStep(std::nullopt);
    window().close();
    load(records, "t.pxw");
    EXPECT_EQ(steps.CopyCount(), 0);
    click("Undoknop");
    expectRebuilt("the Undo button after a load");
    EXPECT_EQ(steps.CopyCount(), 2);
    form->UndoChange();
    expectRebuilt("the load back");
}

TEST_F(Operations, AChosenStepShowsInTheViewsAndDoWaitsForTheEndOrInsertsAfterIt)
{
    load({plasma(0, 3), FileRecord(Opcode::Twirl, {0, 200}), FileRecord(Opcode::Invert, {0})});
    const std::vector<Layer> end = Layers(engine());
    window().chooseStep(0);
    const auto first = loaded(Pxw(1, {plasma(0, 3)}));
    EXPECT_EQ(form->shownStep(), std::optional(0));
    EXPECT_EQ(form->layerView(0).pixel(40, 90), 0xFF000000u | first->pixels(0)[90 * kSide + 40]);
    EXPECT_EQ(find<QLabel>("Operationsmarker")->text(), "The views show step 1 of 3");
    expectLayers(end);  // the texture itself is as it was

    click("Invertknop");
    expectMessages({{"The views show step 1 of 3. Go back to the end (Escape) to apply an operation there, or turn "
                     "on Insert after to put it right after step 1.",
                     kError, Dialogs::Buttons::Ok}});
    EXPECT_EQ(engine().FilterCount, 3);
    // Escape, in either window, goes back to the end; so does choosing the last row.
    activate(form.get());
    press(QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(form->shownStep(), std::nullopt);
    EXPECT_EQ(form->layerView(0).pixel(40, 90), 0xFF000000u | end[0][90 * kSide + 40]);
    window().chooseStep(1);
    EXPECT_EQ(form->shownStep(), std::optional(1));
    activate(&window());
    QTest::keyClick(&window(), Qt::Key_Escape);
    EXPECT_EQ(form->shownStep(), std::nullopt);
    window().chooseStep(2);
    EXPECT_EQ(form->shownStep(), std::nullopt);
    EXPECT_EQ(find<QLabel>("Operationsmarker")->text(), "The views show the texture: 3 steps");
    window().chooseStep(1);
    window().close();  // closing it leaves the end in the views
    EXPECT_EQ(form->shownStep(), std::nullopt);

    // Insert mode: Do puts its record right after the chosen step.
    window().chooseStep(0);
    click("Operationsinsertknop");
    choose("Clearkiezer", 3);
    click("ClearButton");
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(texts().value(1), "2  clear layer=3");
    EXPECT_EQ(rows()->count(), 4);
    EXPECT_EQ(window().chosenStep(), std::optional(1));
    EXPECT_EQ(form->shownStep(), std::optional(1));
    expectRebuilt("inserted");
    // After the last step insert mode is a plain Do; one change each.
    window().chooseStep(3);
    click("Invertknop");
    EXPECT_EQ(texts().value(4), "5  invert layer=0");
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(TextureFileBytes(engine()), Pxw(3, {plasma(0, 3), FileRecord(Opcode::Twirl, {0, 200}),
                                                   FileRecord(Opcode::Invert, {0})}));
}

TEST_F(Operations, DeleteMoveDuplicateAndDragRebuildFromTheStepThatChangedEachOneChange)
{
    const auto a = plasma(0, 2), b = FileRecord(Opcode::Twirl, {0, 90}), c = FileRecord(Opcode::Invert, {1}),
               d = FileRecord(Opcode::Multiply, {1, 0});
    load({a, b, c, d});
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::vector<std::uint8_t>> list;
        std::optional<int> chosen;
    };
    const auto drag = [this](int from, int to) {
        rows()->model()->moveRow(QModelIndex(), from, QModelIndex(), to > from ? to + 1 : to);
    };
    const Case cases[] = {
        {"delete the second", [this] { window().chooseStep(1); click("Operationsdeleteknop"); }, {a, c, d}, 1},
        {"the Delete key", [this] { window().chooseStep(2); QTest::keyClick(rows(), Qt::Key_Delete); },
         {a, c}, 1},
        {"duplicate the first", [this] { window().chooseStep(0); click("Operationsduplicateknop"); },
         {a, a, c}, 1},
        {"move the last up", [this] { window().chooseStep(2); click("Operationsupknop"); }, {a, c, a}, 1},
        {"move it down again", [this] { click("Operationsdownknop"); }, {a, a, c}, 2},
        {"drag the last to the top", [&] { drag(2, 0); }, {c, a, a}, 0},
        {"drag the first to the end", [&] { drag(0, 2); }, {a, a, c}, 2},
    };
    int changes = form->history().Size();
    for (const Case& test : cases) {
        test.act();
        EXPECT_EQ(TextureFileBytes(engine()), Pxw(int(test.list.size()), test.list)) << test.what;
        EXPECT_EQ(window().chosenStep(), test.chosen) << test.what;
        expectRebuilt(test.what);
        EXPECT_EQ(form->history().Size(), ++changes) << test.what;
        for (int k = 0; k < rows()->count(); ++k)
            EXPECT_TRUE(rows()->item(k)->text().startsWith(QString::number(k + 1) + "  ")) << test.what;
    }
    EXPECT_TRUE(dialogs.messages.empty());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(TextureFileBytes(engine()), Pxw(4, {a, b, c, d}));
    expectRebuilt("all undone");
}

TEST_F(Operations, EditsPastTheLimitsAreRefusedWithTheRecordersTextsAndChangeNothing)
{
    load(std::vector(255, FileRecord(Opcode::Invert, {1})), "full.pxw");
    const std::vector<std::uint8_t> full = TextureFileBytes(engine());
    window().chooseStep(10);
    click("Operationsduplicateknop");
    window().chooseStep(254);
    click("Operationsinsertknop");
    click("Invertknop");
    const FakeDialogs::Message count{"The texture holds 255 operations, the most a texture file can store. "
                                     "Undo one or start a new texture.",
                                     kError, Dialogs::Buttons::Ok};
    expectMessages({count, count});
    EXPECT_EQ(TextureFileBytes(engine()), full);

    // Seven pictures and a record: a duplicated picture would pass 65,536 bytes.
    std::vector<std::vector<std::uint8_t>> heavy(7, PictureRecord(0, 0x102030, 0xFFFFFF, 0x5A));
    heavy.push_back(FileRecord(Opcode::Invert, {0}));
    click("Operationsinsertknop");
    load(heavy, "heavy.pxw");
    const std::vector<std::uint8_t> before = TextureFileBytes(engine());
    const int changes = form->history().Size();
    window().chooseStep(3);
    click("Operationsduplicateknop");
    EXPECT_EQ(dialogs.messages.back().text, "The texture's operation list is full (65,536 bytes). "
                                            "Undo an operation or start a new texture.");
    EXPECT_EQ(TextureFileBytes(engine()), before);
    EXPECT_EQ(form->history().Size(), changes);
    EXPECT_EQ(window().chosenStep(), std::optional(3));
}

TEST_F(Operations, StepsThePageCannotShowAreEditedAsStatementsNeverClamped)
{
    const auto picture = PictureRecord(2, 0x102030, 0xA0B0C0, 0x5A);
    load({FileRecord(Opcode::Cells, {1, 0, 150, 7, 0, 0, 0, 9}), FileRecord(Opcode::SineColour, {1, 2, 101}),
          FileRecord(Opcode::ChannelToGrey, {1, 2}), picture, FileRecord(Opcode::DifferenceEmboss, {2, 3})});
    const int points = find<QSlider>("Cellaantalkiezer")->value();
    struct Case {
        int step;
        const char* note;
        const char* statement;  // in the line editor
        const char* edited;     // typed in its place
        std::vector<std::uint8_t> record;
    };
    std::vector<std::uint8_t> recoloured = picture;
    recoloured[2] = 0xFF, recoloured[3] = 0, recoloured[4] = 0;
    const Case cases[] = {
        {0, "Step 1's values go past what the Cells page shows: edit its statement and press Return.",
         "cells layer=1 channel=R points=150 strength=7 seed=9", "cells layer=1 channel=R points=201 strength=7 seed=9",
         FileRecord(Opcode::Cells, {1, 0, 201, 7, 0, 0, 0, 9})},
        {1, "Step 2's values go past what the Sine page shows: edit its statement and press Return.",
         "sinecolour layer=1 channel=B sines=101", "sinecolour layer=1 channel=B sines=255",
         FileRecord(Opcode::SineColour, {1, 2, 255})},
        {2, "Step 3 has no page: edit its statement and press Return.", "channeltogrey layer=1 channel=B",
         "channeltogrey layer=3 channel=G", FileRecord(Opcode::ChannelToGrey, {3, 1})},
        {3, "Step 4 is a picture: edit its statement and press Return; its picture stays unless the statement "
            "gives new data.",
         "picture layer=2 colour0=#102030 colour1=#A0B0C0", "picture layer=2 colour0=#FF0000 colour1=#A0B0C0", recoloured},
        {4, "Step 5 has no page: edit its statement and press Return.", "differenceemboss layer=2 shift=3",
         "differenceemboss layer=2 shift=200", FileRecord(Opcode::DifferenceEmboss, {2, 200})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.statement);
        window().chooseStep(test.step);
        click("Operationseditknop");
        EXPECT_EQ(find<QLabel>("Operationsnote")->text(), test.note);
        auto* line = find<QLineEdit>("Operationstext");
        EXPECT_EQ(line->text(), test.statement);
        EXPECT_EQ(find<QSlider>("Cellaantalkiezer")->value(), points);  // no page took the values
        line->setText(test.edited);
        QTest::keyClick(line, Qt::Key_Return);
        const RecordList list = RecordList::Of(engine());
        const auto got = list.record(test.step);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), test.record.begin(), test.record.end()));
        expectRebuilt(test.edited);
    }
    EXPECT_EQ(engine().PictureColour0, 0xFF0000u);  // the picture record's, replayed
    EXPECT_TRUE(dialogs.messages.empty());
    // A statement that does not read, or is not one operation, changes nothing.
    const std::vector<std::uint8_t> before = TextureFileBytes(engine());
    window().chooseStep(1);
    for (const char* wrong : {"sinecolour layer=9", "raw opcode=7 bytes=1,2,3,4,5,6,7,8", ""}) {
        find<QLineEdit>("Operationstext")->setText(wrong);
        click("Operationstextknop");
    }
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("The statement does not read, at column "));
    EXPECT_EQ(dialogs.messages[1].text, "Replay would skip that record, and it would drop out of the list: write an "
                                        "operation with values it takes.");
    EXPECT_TRUE(dialogs.messages[2].text.startsWith("The statement does not read, at column "));
    EXPECT_EQ(TextureFileBytes(engine()), before);
}

// The stone example's first step, cells with seed 20240611, given another seed
// on its page: every step after it rebuilt, Ctrl+Z the old texture bit for
// bit, and the saved file what zirvane-cli builds from the listing edited by hand.
TEST_F(Operations, AnExamplesFirstSeedEditedOnItsPageRebuildsTheRestAsItsEditedListingBuilds)
{
    const QString stone = QString(ZIRVANE_SOURCE_DIR) + "/examples/textures/stone.pxw";
    dialogs.openAnswers = {stone};
    click("Loadpxwknop");
    const std::vector<std::uint8_t> original = TextureFileBytes(engine());
    const std::vector<Layer> before = Layers(engine());
    ASSERT_EQ(engine().FilterCount, 11);

    window().chooseStep(0);
    QTest::keyClick(rows(), Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("Operationsnote")->text(),
              "Step 1 is open on the Cells page: change it there, then Apply to step 1.");
    EXPECT_TRUE(find<QWidget>("CellsSheet")->isVisible());
    EXPECT_EQ(find<QSlider>("Cellaantalkiezer")->value(), 40);
    EXPECT_EQ(find<QSlider>("Cellmulkiezer")->value(), 118);
    EXPECT_EQ(find<RadioGroup>("Cellkiezer")->itemIndex(), 1);
    auto* seed = find<QLineEdit>("Cellseedbox");
    EXPECT_EQ(seed->text(), "20240611");
    seed->setFocus();
    seed->setText("20240612");
    QTest::keyClick(seed, Qt::Key_Return);
    EXPECT_EQ(engine().FilterCount, 11);  // the box's Return applies nothing
    auto* apply = find<QPushButton>("Operationsapplyknop");
    EXPECT_EQ(apply->text(), "Apply to step 1");
    apply->click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterCount, 11);
    EXPECT_TRUE(texts().value(0).endsWith("seed=20240612"));
    expectRebuilt("the seed edited");
    for (int layer = 0; layer < 3; ++layer)  // every layer the later steps made has changed
        EXPECT_NE(engine().pixels(layer), before[layer]) << layer;

    // The file saved equals what the command line builds from the listing edited by hand.
    dialogs.saveAnswers = {path("stone.pxw")};
    click("Button1");
    QFile listing(QString(ZIRVANE_SOURCE_DIR) + "/examples/textures/stone.pxt");
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
    QByteArray text = listing.readAll();
    ASSERT_EQ(text.count("seed=20240611"), 1);
    text.replace("seed=20240611", "seed=20240612");
    WriteFile(path("stone.pxt"), text);
    QProcess cli;
    cli.start(ZIRVANE_CLI, {"build", path("stone.pxt"), "-o", path("built.pxw")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_EQ(bytesOf("stone.pxw"), bytesOf("built.pxw"));

    // Back, bit for bit.
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(TextureFileBytes(engine()), original);
    expectLayers(before);
    EXPECT_EQ(engine().GlobalSeed, 777u);  // the last seeded step's
}

}  // namespace
}  // namespace zirvane::ui::testing
