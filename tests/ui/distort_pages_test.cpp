// The Distort and Blurs pages: the blur amount's tens and units, and the
// pages that do nothing at 0.
#include "ui/gauges.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

// The Distort pages' layers hold the fill pattern with 9 bits dropped.
constexpr int kFillShift = 9;

using DistortPages = FormTest;
using ShownDistortPages = ShownFormTest;

TEST_F(DistortPages, BlurAmountIsTensAndUnitsUpTo255)
{
    auto* tens = find<QSpinBox>("Blur10kiezer");
    auto* units = find<QSpinBox>("Blur1kiezer");
    ASSERT_TRUE(tens && units);
    struct Step { const char* counter; int position; int tensAfter, unitsAfter, unitsMaximum; const char* box; };
    const Step steps[] = {
        {"Blur1kiezer", 7, 0, 7, 9, "7"},      {"Blur10kiezer", 4, 4, 7, 9, "47"},
        {"Blur10kiezer", 25, 25, 5, 5, "255"}, {"Blur1kiezer", 9, 25, 5, 5, "255"},
        {"Blur1kiezer", 2, 25, 2, 5, "252"},   {"Blur10kiezer", 24, 24, 2, 9, "242"},
        {"Blur1kiezer", 9, 24, 9, 9, "249"},
    };
    for (const Step& s : steps) {
        count(s.counter, s.position);
        EXPECT_EQ(tens->value(), s.tensAfter) << s.box;
        EXPECT_EQ(units->value(), s.unitsAfter) << s.box;
        EXPECT_EQ(units->maximum(), s.unitsMaximum) << s.box;
        EXPECT_EQ(text("Blurbox"), s.box);
    }
    // 255 passes: the gauge ends at its maximum.
    count("Blur10kiezer", 25);
    count("Blur1kiezer", 5);
    click("Blurknop");
    EXPECT_EQ(list(), FileRecord(Opcode::Blur, {0, 255}));
    auto* gauge = find<PieGauge>("Tussengauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->maximum(), 254);
    EXPECT_EQ(gauge->position(), 254);
}

// "Do blur" and its preview at amount 0, and "Do offset" at 0, 0, do nothing
// at all; the offset preview runs also at 0, 0.
TEST_F(DistortPages, PagesThatDoNothingAtZero)
{
    FillLayers(engine(), kFillShift);
    const std::vector<Layer> before = Layers(engine());
    for (const char* button : {"Blurknop", "Blurpreviewknop", "Offsetknop"})
        click(button);
    EXPECT_EQ(Layers(engine()), before);
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_TRUE(find<PreviewImage>("Blurpreview")->image().isNull());

    choose("Offsetkiezer", 2);
    click("Offsetpreviewknop");
    const QImage& image = find<PreviewImage>("Offsetpreview")->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(5, 9) & 0xFFFFFFu, engine().pixels(2)[18 * kSide + 10]);
    EXPECT_EQ(engine().FilterCount, 0);
}

// The pie shows how far the operation is; it is never stepped through 256
// positions, each drawn at once, after the work is already done.
TEST_F(ShownDistortPages, DirectionBlurDrawsItsPieOnceForItsPassAndOnceForEachBlurPass)
{
    auto* pie = find<PieGauge>("Tussengauge");
    ASSERT_NE(pie, nullptr);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QApplication::processEvents();
    pie->installEventFilter(&counter);
    click("Dirblurknop");
    pie->removeEventFilter(&counter);
    EXPECT_EQ(engine().FilterCount, 1);
    // The blur pass, then the two passes of the blur that follows it.
    EXPECT_LE(counter.paints, 3);
    EXPECT_EQ(pie->percentDone(), 100);
}

}  // namespace
}  // namespace zirvane::ui::testing
