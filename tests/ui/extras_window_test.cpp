// The window's additions: undo from snapshots and redo, the keyboard
// shortcuts and Return on a page, files dropped onto the window and the
// Picture page, and the seamless view of a layer.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMimeData>
#include <QProgressBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "engine/formats/texture_file.h"
#include "engine/undo/reset_and_undo.h"
#include "ui/picture_import.h"
#include "ui/seamless_view.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

class Extras : public FormTest {
protected:
    Extras()
    {
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    void press(QKeySequence keys)
    {
        const QKeyCombination combination = keys[0];
        QTest::keyClick(form.get(), combination.key(), combination.keyboardModifiers());
    }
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
    // Drags one file over `target` and drops it there; whether anything took it.
    bool drop(QWidget* target, const QString& file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
    QTemporaryDir folder;
};

TEST_F(Extras, UndoFromSnapshotsEqualsAFullReplayAndRedoBringsTheRecordsBack)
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

TEST_F(Extras, ShortcutsPressTheFileButtonsAndTheirTipsSaySo)
{
    struct Case {
        const char* button;
        QKeySequence keys;
        const char* tip;
    };
    const Case cases[] = {
        {"Undoknop", QKeySequence(Qt::CTRL | Qt::Key_Z), "Ctrl+Z"},
        {"Loadpxwknop", QKeySequence(Qt::CTRL | Qt::Key_O), "Ctrl+O"},
        {"Button1", QKeySequence(Qt::CTRL | Qt::Key_S), "Ctrl+S"},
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
    // Each opened its dialog as its button does.
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "Pxw files (*.pxw)|*.PXW");
    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[1].filter, "Targa files (*.tga)|*.TGA");
    EXPECT_EQ(dialogs.saveRequests[1].moreFilters, QStringList{"PNG files (*.png)|*.PNG"});
    EXPECT_EQ(dialogs.messages.size(), 1u);  // Undo on the empty list
}

TEST_F(Extras, ReturnOnAPagePressesItsDoButton)
{
    choose("Invertkiezer", 2);
    QTest::keyClick(find<QWidget>("Invertkiezer2"), Qt::Key_Return);
    ASSERT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(engine().FilterList[0], 31);
    EXPECT_EQ(engine().FilterList[1], 2);
    EXPECT_EQ(find<QPushButton>("Invertknop")->toolTip(), "Do invert (Return)");

    QTest::keyClick(find<QWidget>("PlasmaXaantal"), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(find<QWidget>("Plasmapreviewknop"), Qt::Key_Return);
    EXPECT_EQ(engine().FilterCount, 3);
    EXPECT_EQ(engine().FilterList[9], 2);

    // Not with a modifier, and not on the File page, which has no Do button.
    QTest::keyClick(find<QWidget>("Invertkiezer2"), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(find<QWidget>("Savetgakiezer1"), Qt::Key_Return);
    EXPECT_EQ(engine().FilterCount, 3);
}

TEST_F(Extras, DroppedTexturesLoadAndDroppedPicturesImport)
{
    click("ClearButton");
    click("ClearButton");
    ASSERT_TRUE(WriteTextureFile(engine(), QFile::encodeName(path("two.pxw")).toStdString()).ok);
    click("newpxwknop");

    EXPECT_TRUE(drop(form.get(), path("two.pxw")));
    EXPECT_EQ(engine().FilterCount, 2);
    EXPECT_TRUE(dialogs.openRequests.empty());
    EXPECT_FALSE(form->hasUnsavedChanges());

    QImage grey(64, 64, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    ASSERT_TRUE(grey.save(path("grey.png")));
    EXPECT_FALSE(drop(form.get(), path("grey.png")));  // pictures go onto the Picture page
    EXPECT_FALSE(drop(form.get(), path("notes.txt")));

    auto* picturePage = find<QWidget>("PictureSheet");
    choose("Picturekiezer", 3);
    EXPECT_TRUE(drop(picturePage, path("grey.png")));
    EXPECT_EQ(engine().FilterCount, 3);
    EXPECT_EQ(engine().PictureCount, 1);
    EXPECT_EQ(engine().FilterList[18], 40);
    EXPECT_EQ(engine().FilterList[19], 3);
    const Layer& layer = engine().pixels(3);
    EXPECT_EQ(std::count(layer.begin(), layer.end(), 0xFFFFFFu), kPixels);  // grey 128 is light

    find<QCheckBox>("Pictureditherkiezer")->setChecked(true);
    EXPECT_TRUE(drop(picturePage, path("grey.png")));
    EXPECT_EQ(engine().PictureCount, 2);
    EXPECT_NEAR(double(std::count(layer.begin(), layer.end(), 0xFFFFFFu)) / kPixels, 0.5, 0.01);
    EXPECT_TRUE(dialogs.messages.empty());

    // "Select 1-bit picture" offers the images after the raw files.
    dialogs.openAnswers = {path("grey.png")};
    find<QCheckBox>("Pictureditherkiezer")->setChecked(false);
    click("Picturekiesknop");
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "Raw files (*.raw)|*.RAW");
    EXPECT_EQ(dialogs.openRequests[0].moreFilters, QStringList{kImageFilter});
    EXPECT_EQ(engine().PictureCount, 3);
    EXPECT_EQ(std::count(layer.begin(), layer.end(), 0xFFFFFFu), kPixels);
    dialogs.openRequests.clear();

    // A texture dropped onto the Picture page goes on to the window.
    EXPECT_TRUE(drop(picturePage, path("two.pxw")));
    EXPECT_EQ(engine().FilterCount, 2);
    EXPECT_EQ(engine().PictureCount, 0);
    EXPECT_TRUE(dialogs.openRequests.empty());
}

TEST_F(Extras, DoubleClickingALayerShowsItTiledAndLive)
{
    QTest::mouseDClick(form.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    auto* view = form->findChild<SeamlessView*>("Seamlessview2");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->layer(), 2);

    choose("Plasmalayerkiezer", 2);
    click("Plasmaknop");
    const auto expectTiles = [&](int zoom) {
        const QImage& tiled = view->tiled();
        ASSERT_EQ(tiled.size(), QSize(768, 768) * zoom);
        const QImage& layer = form->layerView(2);
        for (QPoint p : {QPoint(0, 0), QPoint(5, 7), QPoint(255, 255), QPoint(128, 3)})
            for (int tile : {0, 1, 2})
                for (int dx = 0; dx < zoom; ++dx)
                    ASSERT_EQ(tiled.pixel((tile * 256 + p.x()) * zoom + dx, (2 * 256 + p.y()) * zoom + dx),
                              layer.pixel(p))
                        << p.x() << "," << p.y() << " tile " << tile << " zoom " << zoom;
    };
    expectTiles(1);
    EXPECT_NE(view->tiled().pixel(5, 7), 0xFF000000u);

    click("Seamless2x");
    expectTiles(2);
    choose("Invertkiezer", 2);
    click("Invertknop");  // the view follows the layer
    expectTiles(2);

    // The 2-pixel gap between views opens nothing; another layer opens its own.
    QTest::mouseDClick(form.get(), Qt::LeftButton, Qt::NoModifier, QPoint(257, 10));
    EXPECT_EQ(form->findChildren<SeamlessView*>().size(), 1);
    QTest::mouseDClick(form.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 300));
    ASSERT_NE(form->findChild<SeamlessView*>("Seamlessview1"), nullptr);
    EXPECT_EQ(form->findChildren<SeamlessView*>().size(), 2);
}

}  // namespace
}  // namespace zirvane::ui::testing
