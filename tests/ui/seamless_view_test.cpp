// The seamless view: a layer tiled 3 x 3 in a window of its own, opened by a
// double click on its view and following every change of the layer.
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

}  // namespace
}  // namespace zirvane::ui::testing
