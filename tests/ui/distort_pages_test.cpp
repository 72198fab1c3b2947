// The Distort and Blurs pages: their controls as the window first shows them,
// Do and Preview on every page, the twirl reset, the blur amount's tens and
// units, the pages that do nothing at 0, and a saved texture that reloads to
// the same pixels.
#include <QGridLayout>

#include "distort/distort.h"
#include "ui/gauges.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

// The Distort pages' layers hold the fill pattern with 9 bits dropped.
constexpr int kFillShift = 9;

class DistortPages : public FormTest {
protected:
    std::vector<PageCase<DistortPages>> cases();
};

std::vector<PageCase<DistortPages>> DistortPages::cases()
{
    return {
        {"Sin",
         [](DistortPages& t) {
             t.choose("Sindistortkiezer", 2);
             t.slide("SindistortXaantal", 3);
             t.slide("SindistortYaantal", 10);
             t.slide("SindistortXamp", 40);
             t.slide("SindistortYamp", 255);
             t.slide("SindistortXshift", 7);
             t.slide("SindistortYshift", 200);
         },
         "Sindistortknop", "Sinedistortpreviewknop", "Sinedistortpreview", {10, 2, 3, 10, 40, 255, 7, 200, 0},
         [](Engine& e) { SineDistort(e, 2, 3, 10, 40, 255, 7, 200); }},
        {"Twirl",
         [](DistortPages& t) {
             t.choose("Twirlkiezer", 1);
             t.slide("Twirlbar", 30);
         },
         "Twirlknop", "Twirlpreviewknop", "Twirlpreview", {12, 1, 30, 0, 0, 0, 0, 0, 0},
         [](Engine& e) { TwirlLayer(e, 1, 30); }},
        {"Offset",
         [](DistortPages& t) {
             t.choose("Offsetkiezer", 3);
             t.slide("OffsetXbar", 100);
             t.slide("OffsetYbar", 1);
         },
         "Offsetknop", "Offsetpreviewknop", "Offsetpreview", {11, 3, 100, 1, 0, 0, 0, 0, 0},
         [](Engine& e) { OffsetLayer(e, 3, 100, 1); }},
        // The X map is the target itself: the preview reads it as it stands.
        {"Map",
         [](DistortPages& t) {
             t.choose("Mapdistortkiezer", 1);
             t.choose("MapdistortXlayer", 1);
             t.choose("MapdistortXchannel", 2);
             t.slide("MapdistortXbar", 90);
             t.choose("MapdistortYlayer", 3);
             t.choose("MapdistortYchannel", 1);
             t.slide("MapdistortYbar", 255);
         },
         "Mapdistortknop", "Mapdistortpreviewknop", "Mapdistortpreview", {17, 1, 1, 2, 90, 3, 1, 255, 0},
         [](Engine& e) { MapDistort(e, 1, 1, 2, 90, 3, 1, 255); }},
        {"Normal",
         [](DistortPages& t) {
             t.choose("Blurkiezer", 2);
             t.count("Blur10kiezer", 1);
             t.count("Blur1kiezer", 3);
         },
         "Blurknop", "Blurpreviewknop", "Blurpreview", {15, 2, 13, 0, 0, 0, 0, 0, 0},
         [](Engine& e) { BlurLayer(e, 2, 13); }},
        {"Direction",
         [](DistortPages& t) {
             t.choose("Dirblurkiezer", 0);
             t.choose("Dirblurdatalayerkiezer", 3);
             t.choose("Dirblurdatachannelkiezer", 1);
             t.slide("Dirbluraantal", 23);
         },
         "Dirblurknop", "Dirblurpreviewknop", "Dirblurpreview", {18, 0, 3, 1, 23, 0, 0, 0, 0},
         [](Engine& e) { DirectionBlur(e, 0, 3, 1, 23); }},
    };
}

TEST_F(DistortPages, ControlsStartAtTheirDesignDefaults)
{
    struct Chooser { const char* name; const char* caption; int items, index; };
    const Chooser choosers[] = {
        {"Sindistortkiezer", "Select layer", 4, 0},   {"Twirlkiezer", "Select layer", 4, 0},
        {"Offsetkiezer", "Select layer", 4, 0},       {"Mapdistortkiezer", "Select layer", 4, 0},
        {"MapdistortXlayer", "Select X-layer", 4, 0}, {"MapdistortXchannel", "Select X-channel", 3, 0},
        {"MapdistortYlayer", "Select Y-layer", 4, 0}, {"MapdistortYchannel", "Select Y-channel", 3, 0},
        {"Blurkiezer", "Select layer", 4, 0},         {"Dirblurkiezer", "Select layer", 4, 0},
        {"Dirblurdatalayerkiezer", "Select datalayer", 4, 2},
        {"Dirblurdatachannelkiezer", "Select datachannel", 3, 0},
    };
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(c.name);
        auto* group = find<RadioGroup>(c.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), c.caption);
        EXPECT_EQ(group->itemIndex(), c.index);
        EXPECT_EQ(group->item(0)->text(), c.items == 4 ? "0" : "R");
        EXPECT_EQ(group->item(c.items), nullptr);
        // Layers in two columns ("2" beside "0"), channels in three.
        auto* grid = qobject_cast<QGridLayout*>(group->layout());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columnCount(), c.items == 4 ? 2 : 3);
    }

    struct Bar { const char* name; const char* box; const char* label; int minimum, maximum, position; };
    const Bar bars[] = {
        {"SindistortXaantal", "SindistortXaantalbox", "Number of X-sines", 1, 10, 1},
        {"SindistortYaantal", "SindistortYaantalbox", "Number of Y-sines", 1, 10, 1},
        {"SindistortXamp", "SindistortXampbox", "X-amplitude", 0, 255, 0},
        {"SindistortYamp", "SindistortYampbox", "Y-amplitude", 0, 255, 0},
        {"SindistortXshift", "SindistortXshiftbox", "X-shift", 0, 255, 0},
        {"SindistortYshift", "SindistortYshiftbox", "Y-shift", 0, 255, 0},
        {"Twirlbar", "Twirlbox", "Amount", 0, 255, 128},
        {"OffsetXbar", "OffsetXbox", "X-offset", 0, 255, 0},
        {"OffsetYbar", "OffsetYbox", "Y-offset", 0, 255, 0},
        {"MapdistortXbar", "MapdistortXbox", "X-amplitude", 0, 255, 0},
        {"MapdistortYbar", "MapdistortYbox", "Y-amplitude", 0, 255, 0},
        {"Dirbluraantal", "Dirblurbox", "Choose distance", 1, 50, 10},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        auto* bar = find<QSlider>(b.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), b.minimum);
        EXPECT_EQ(bar->maximum(), b.maximum);
        EXPECT_EQ(bar->value(), b.position);
        EXPECT_EQ(text(b.box), QString::number(b.position));
        EXPECT_TRUE(find<QLineEdit>(b.box)->isReadOnly());
        const QStringList labels = LabelTexts(bar->parentWidget()->parentWidget());
        EXPECT_TRUE(labels.contains(b.label)) << labels.join(",").toStdString();
        // The box mirrors every change of the bar and nothing else happens.
        bar->setValue(b.maximum);
        EXPECT_EQ(text(b.box), QString::number(b.maximum));
        EXPECT_EQ(engine().FilterCount, 0);
    }

    struct Counter { const char* name; int maximum; };
    for (const Counter c : {Counter{"Blur10kiezer", 25}, Counter{"Blur1kiezer", 9}}) {
        auto* counter = find<QSpinBox>(c.name);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->minimum(), 0);
        EXPECT_EQ(counter->maximum(), c.maximum);
        EXPECT_EQ(counter->value(), 0);
        EXPECT_FALSE(counter->wrapping());
    }
    EXPECT_EQ(text("Blurbox"), "0");
    EXPECT_TRUE(find<QLineEdit>("Blurbox")->isReadOnly());

    const std::pair<const char*, const char*> buttons[] = {
        {"Sindistortknop", "Do sinedistort"}, {"Twirlknop", "Do twirl"},
        {"Twirlresetknop", "128"},            {"Offsetknop", "Do offset"},
        {"Mapdistortknop", "Do mapdistort"},  {"Blurknop", "Do blur"},
        {"Dirblurknop", "Do direction blur"}, {"Sinedistortpreviewknop", "Preview"},
        {"Twirlpreviewknop", "Preview"},      {"Offsetpreviewknop", "Preview"},
        {"Mapdistortpreviewknop", "Preview"}, {"Blurpreviewknop", "Preview"},
        {"Dirblurpreviewknop", "Preview"},
    };
    expectCaptions(buttons);
    const QStringList blurLabels = LabelTexts(find<QPushButton>("Blurknop")->parentWidget());
    for (const char* caption : {"10", "1", "Select amount"})
        EXPECT_TRUE(blurLabels.contains(caption)) << caption;
}

TEST_F(DistortPages, DoRunsOnTheChosenLayerAndRecords)
{
    for (const auto& page : cases()) {
        SCOPED_TRACE(page.name);
        const std::vector<Layer> filled = freshFilledWindow(kFillShift);
        page.setUp(*this);
        expectDoMatchesReference(page, kFillShift);
        EXPECT_NE(engine().pixels(page.record[1]), filled[page.record[1]]);
    }
}

TEST_F(DistortPages, PreviewShowsTheDoResultAndChangesNothing)
{
    for (const auto& page : cases()) {
        SCOPED_TRACE(page.name);
        const std::vector<Layer> before = freshFilledWindow(kFillShift);
        page.setUp(*this);
        expectPreviewChangesNothing(page.previewButton, before);
        expectPreviewShowsTheDo(page, before);
    }
}

TEST_F(DistortPages, TwirlResetPutsTheBarAndItsBoxBackTo128)
{
    auto* bar = find<QSlider>("Twirlbar");
    ASSERT_NE(bar, nullptr);
    bar->setValue(3);
    EXPECT_EQ(text("Twirlbox"), "3");
    click("Twirlresetknop");
    EXPECT_EQ(bar->value(), 128);
    EXPECT_EQ(text("Twirlbox"), "128");
    EXPECT_EQ(engine().FilterCount, 0);
}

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
    EXPECT_EQ(list(), (std::vector<std::uint8_t>{15, 0, 255, 0, 0, 0, 0, 0, 0}));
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

// Recorded pictures in all four layers, then every page's Do: the saved file
// loads back to the same pixels and the same list.
TEST_F(DistortPages, SavedTextureReloadsToTheSamePixels)
{
    RecordPictures(engine(), {5, 4, 13, 0x302010u, 0xF0E0D0u, 0x0F2A38u});
    for (const auto& page : cases()) {
        page.setUp(*this);
        click(page.doButton);
    }
    ASSERT_EQ(engine().FilterCount, 10);
    expectSaveAndReloadRestores("distort.pxw", [&] { FillLayers(engine(), kFillShift); });
}

}  // namespace
}  // namespace zirvane::ui::testing
