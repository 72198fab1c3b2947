// The Distort and Blurs pages: their controls as the window first shows them,
// Do and Preview on every page, the twirl reset, the blur amount's tens and
// units, the pages that do nothing at 0, and a saved texture that reloads to
// the same pixels.
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>

#include "distort/distort.h"
#include "generators/generators.h"
#include "ui/gauges.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

void FillLayers(Engine& e)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (std::uint32_t i = 0; i < kPixels; ++i)
            e.pixels(layer)[i] = (i * (2654435761u + 40503u * layer) >> 9) & 0xFFFFFF;
}

std::vector<Layer> Layers(const Engine& e) { return {e.pixels(0), e.pixels(1), e.pixels(2), e.pixels(3)}; }

class DistortPages;

// One page driven through its controls, and the same operation called directly.
struct PageCase {
    const char* name;
    std::function<void(DistortPages&)> setUp;
    const char* doButton;
    const char* previewButton;
    const char* previewImage;
    std::vector<std::uint8_t> record;
    std::function<void(Engine&)> reference;
};

class DistortPages : public FormTest {
protected:
    void slide(const QString& bar, int position)
    {
        if (auto* slider = find<QSlider>(bar))
            slider->setValue(position);
    }
    void count(const QString& upDown, int position)
    {
        if (auto* counter = find<QSpinBox>(upDown))
            counter->setValue(position);
    }
    void freshWindow() { form = std::make_unique<TForm1>(dialogs, QSize(1024, 768)); }
    std::vector<std::uint8_t> list() const
    {
        const Engine& e = form->engine();
        return {e.FilterList.begin(), e.FilterList.begin() + e.FilterListLength};
    }
    std::vector<PageCase> cases();
};

std::vector<PageCase> DistortPages::cases()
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
        QStringList labels;
        for (const QLabel* label : bar->parentWidget()->parentWidget()->findChildren<QLabel*>())
            labels << label->text();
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
    for (const auto& [name, caption] : buttons) {
        if (auto* button = find<QPushButton>(name))
            EXPECT_EQ(button->text(), caption) << name;
    }
    QStringList blurLabels;
    for (const QLabel* label : find<QPushButton>("Blurknop")->parentWidget()->findChildren<QLabel*>())
        blurLabels << label->text();
    for (const char* caption : {"10", "1", "Select amount"})
        EXPECT_TRUE(blurLabels.contains(caption)) << caption;
}

TEST_F(DistortPages, DoRunsOnTheChosenLayerAndRecords)
{
    for (const PageCase& page : cases()) {
        SCOPED_TRACE(page.name);
        freshWindow();
        FillLayers(engine());
        Engine reference;
        FillLayers(reference);
        page.reference(reference);
        page.setUp(*this);
        click(page.doButton);

        EXPECT_EQ(list(), page.record);
        EXPECT_EQ(text("Edit1"), "1");
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_EQ(engine().pixels(layer), reference.pixels(layer)) << "layer " << layer;
        Engine original;
        FillLayers(original);
        EXPECT_NE(engine().pixels(page.record[1]), original.pixels(page.record[1]));
    }
}

TEST_F(DistortPages, PreviewShowsTheDoResultAndChangesNothing)
{
    for (const PageCase& page : cases()) {
        SCOPED_TRACE(page.name);
        freshWindow();
        FillLayers(engine());
        const std::vector<Layer> before = Layers(engine());
        page.setUp(*this);
        click(page.previewButton);

        EXPECT_EQ(Layers(engine()), before);
        EXPECT_EQ(engine().FilterCount, 0);
        EXPECT_EQ(engine().FilterListLength, 0);
        EXPECT_EQ(text("Edit1"), "0");

        click(page.doButton);
        const int target = page.record[1];
        ASSERT_NE(engine().pixels(target), before[target]);
        const QImage& image = find<PreviewImage>(page.previewImage)->image();
        ASSERT_EQ(image.size(), QSize(128, 128));
        for (int i = 0; i < 128; ++i)
            for (int j = 0; j < 128; ++j)
                ASSERT_EQ(image.pixel(j, i) & 0xFFFFFFu, engine().pixels(target)[2 * i * kSide + 2 * j])
                    << "preview (" << j << ", " << i << ")";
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
    FillLayers(engine());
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
    std::vector<std::uint8_t> picture(kPictureBytes);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int i = 0; i < kPictureBytes; ++i)
            picture[i] = std::uint8_t(i * (layer + 5) ^ (i >> 4) * 13);
        engine().PictureColour0 = 0x302010u * std::uint32_t(layer + 1);
        engine().PictureColour1 = 0xF0E0D0u - 0x0F2A38u * std::uint32_t(layer);
        GeneratePicture(engine(), layer, picture.data(), engine().PictureColour0, engine().PictureColour1);
    }
    for (const PageCase& page : cases()) {
        page.setUp(*this);
        click(page.doButton);
    }
    ASSERT_EQ(engine().FilterCount, 10);
    const std::vector<Layer> made = Layers(engine());
    const std::vector<std::uint8_t> madeList = list();

    QTemporaryDir folder;
    const QString path = folder.filePath("distort.pxw");
    dialogs.saveAnswers = {path};
    click("Button1");
    FillLayers(engine());
    dialogs.openAnswers = {path};
    click("Loadpxwknop");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(list(), madeList);
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_EQ(engine().pixels(layer), made[layer]) << "layer " << layer;
}

}  // namespace
}  // namespace zirvane::ui::testing
