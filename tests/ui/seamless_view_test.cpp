// The seamless view: a layer tiled 3 x 3 in a window of its own, opened by a
// double click on its view and following every change of the layer.
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

#include "ui/seamless_view.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using SeamlessViews = ShownFormTest;

TEST_F(SeamlessViews, DoubleClickingALayerShowsItTiledAndLive)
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

// The tiled view from the keyboard and at "fit": Escape closes it, Undo and
// Redo work while it has the focus, and the fit shows the whole tiling as
// large as the window allows.
TEST_F(SeamlessViews, EscapeUndoRedoAndTheFitZoom)
{
    choose("Plasmalayerkiezer", 1);
    slide("PlasmaXaantal", 3);
    click("Plasmaknop");
    choose("Invertkiezer", 1);
    click("Invertknop");
    SeamlessView& view = form->openSeamlessView(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(engine().FilterCount, 1);
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(engine().FilterCount, 2);
    QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(engine().FilterCount, 2);  // nothing left to redo
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(engine().FilterCount, 2);

    click("Seamlessfit");
    EXPECT_EQ(view.zoom(), SeamlessView::Zoom::Fit);
    auto* scroll = view.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (const QSize size : {QSize(500, 640), QSize(900, 420)}) {
        view.resize(size);
        QApplication::processEvents();
        const QSize room = scroll->viewport()->size();
        const int side = std::min(room.width(), room.height());
        EXPECT_EQ(view.tiled().size(), QSize(side, side)) << size.width();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    }
    // Nothing smoothed: every pixel is one of the layer's.
    const QImage& layer = form->layerView(1);
    const QImage& tiled = view.tiled();
    for (const QPoint p : {QPoint(0, 0), QPoint(17, 93), QPoint(tiled.width() - 1, tiled.height() / 2)}) {
        bool found = false;
        for (int y = 0; y < 256 && !found; ++y)
            for (int x = 0; x < 256 && !found; ++x)
                found = layer.pixel(x, y) == tiled.pixel(p);
        EXPECT_TRUE(found) << p.x() << ", " << p.y();
    }
    click("Seamless1x");
    EXPECT_EQ(view.tiled().size(), QSize(768, 768));

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(engine().FilterCount, 2);
}

}  // namespace
}  // namespace zirvane::ui::testing
