// Live previews: a page's preview follows its controls as they move (track
// bars, radio groups, up-downs), at most once a frame with the values of that
// moment and never a backlog, without the busy cursor; the layers, the list and
// the count stay as they were, and the last preview is what Preview shows.
#include <QElapsedTimer>

#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

class LivePreviews : public ShownFormTest {
protected:
    struct Case {
        const char* page;
        std::function<void(int)> change;  // one move of a control, the n-th of a drag
        int moves;
        const char* image;
        const char* previewButton;
    };
    std::vector<Case> cases()
    {
        return {
            {"Twirl", [this](int n) { slide("Twirlbar", n % 256); }, 200, "Twirlpreview", "Twirlpreviewknop"},
            // The heaviest: direction blur over a distance of 50.
            {"Direction", [this](int n) { slide("Dirbluraantal", 50 - n % 3); }, 30, "Dirblurpreview", "Dirblurpreviewknop"},
            {"Sine", [this](int n) { count("Sincolcounter", 1 + n % 40); }, 40, "Sinecolpreview", "Sinecolorpreviewknop"},
            {"Plasma channel", [this](int n) { choose("Plasmachannelkiezer", n % 3); }, 11, "Plasmapreview",
             "Plasmapreviewknop"},
            {"Blur units", [this](int n) { count("Blur1kiezer", 1 + n % 9); }, 17, "Blurpreview", "Blurpreviewknop"},
        };
    }
    // Lets the preview that is due run.
    static void nextFrames() { QTest::qWait(4 * kPreviewFrameMs); }
    // Lets the image's due preview run, however long a loaded machine takes
    // to come round to it (two seconds at most), and then a few frames more,
    // so that a second run would show.
    static void previewsUpTo(const PreviewImage& image, int pictures)
    {
        QElapsedTimer waited;
        waited.start();
        while (image.pictures() < pictures && waited.elapsed() < 2000)
            QTest::qWait(kPreviewFrameMs);
        nextFrames();
    }
    void expectUntouched(const std::vector<Layer>& layers)
    {
        expectLayers(layers);
        EXPECT_EQ(engine().FilterCount, 0);
        EXPECT_EQ(engine().FilterListLength, 0);
        EXPECT_EQ(text("Edit1"), "0");
    }
};

TEST_F(LivePreviews, ABurstOfChangesRunsOnePreviewWithTheLastValuesAsPreviewShowsThem)
{
    for (const Case& test : cases()) {
        SCOPED_TRACE(test.page);
        FillLayers(engine(), 9);
        const std::vector<Layer> layers = Layers(engine());
        auto* image = find<PreviewImage>(test.image);
        nextFrames();
        const int before = image->pictures();
        CursorSpy spy(*form);
        for (int n = 0; n < test.moves; ++n)
            test.change(n);
        EXPECT_EQ(image->pictures(), before);  // nothing runs inside the burst
        previewsUpTo(*image, before + 1);
        EXPECT_EQ(image->pictures(), before + 1);
        ASSERT_FALSE(spy.cursors.empty());
        EXPECT_EQ(spy.cursors.front(), -1);  // no busy cursor
        const QImage live = image->image();
        click(test.previewButton);
        EXPECT_EQ(image->pictures(), before + 2);
        EXPECT_EQ(image->image(), live);
        expectUntouched(layers);
    }
}

TEST_F(LivePreviews, ADragPreviewsAtMostOnceAFrameAndEndsAtItsLastValue)
{
    FillLayers(engine(), 9);
    const std::vector<Layer> layers = Layers(engine());
    auto* image = find<PreviewImage>("Twirlpreview");
    const int before = image->pictures();
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < 40; ++n) {
        slide("Twirlbar", 100 + n);
        QTest::qWait(3);
    }
    const qint64 dragged = clock.elapsed();
    nextFrames();
    const int runs = image->pictures() - before;
    EXPECT_GE(runs, 1);
    EXPECT_LE(runs, dragged / kPreviewFrameMs + 2) << dragged << " ms";
    const QImage live = image->image();
    click("Twirlpreviewknop");
    EXPECT_EQ(image->image(), live);
    expectUntouched(layers);

    // A preview that would not run on a click (a blur of 0 passes) does not run live either.
    const int blurs = find<PreviewImage>("Blurpreview")->pictures();
    count("Blur1kiezer", 0);
    nextFrames();
    EXPECT_EQ(find<PreviewImage>("Blurpreview")->pictures(), blurs);
}

}  // namespace
}  // namespace zirvane::ui::testing
