// The Color pages: their controls as the window first shows them, Do and
// Preview on every page, the mirror boxes, the Colorize strip and its colour
// dialog, and a saved texture that reloads to the same pixels.
#include <QLabel>

#include "colour/colour.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

class ColourPages : public FormTest {
protected:
    int bar(const QString& name)
    {
        auto* slider = find<QSlider>(name);
        return slider ? slider->value() : -1;
    }
    std::vector<int> colorizeBars()
    {
        std::vector<int> values;
        for (const char* name :
             {"ColorizeRmin", "ColorizeRmax", "ColorizeGmin", "ColorizeGmax", "ColorizeBmin", "ColorizeBmax"})
            values.push_back(bar(name));
        return values;
    }
    QImage strip()
    {
        auto* image = find<QLabel>("Image4");
        return image ? image->pixmap().toImage() : QImage();
    }
    // The strip's rows all show the gradient of these six values.
    void expectStrip(const std::array<int, 6>& v)
    {
        const QImage shown = strip();
        ASSERT_EQ(shown.size(), QSize(256, 10));
        const std::array<std::uint32_t, 256> gradient = ColorizeGradient(v[0], v[1], v[2], v[3], v[4], v[5]);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, gradient[x]) << "strip (" << x << ", " << y << ")";
    }
    std::vector<PageCase<ColourPages>> cases();
};

std::vector<PageCase<ColourPages>> ColourPages::cases()
{
    return {
        {"Invert", [](ColourPages& t) { t.choose("Invertkiezer", 2); }, "Invertknop", "Invertpreviewknop",
         "Invertpreview", {31, 2, 0, 0, 0, 0, 0, 0, 0}, [](Engine& e) { InvertLayer(e, 2); }},
        {"Contrast", [](ColourPages& t) { t.choose("Contrastkiezer", 1), t.slide("Contrastbar", 45); }, "Contrastknop",
         "Contrastpreviewknop", "Contrastpreview", {30, 1, 45, 0, 0, 0, 0, 0, 0},
         [](Engine& e) { ContrastLayer(e, 1, 45); }},
        {"Bright", [](ColourPages& t) { t.choose("Brightnesskiezer", 3), t.slide("Brightnessbar", 200); },
         "Brightnessknop", "Brightnesspreviewknop", "Brightnesspreview", {33, 3, 200, 0, 0, 0, 0, 0, 0},
         [](Engine& e) { BrightnessLayer(e, 3, 200); }},
        {"Sine", [](ColourPages& t) { t.choose("Sincolkiezer", 1), t.choose("Sincolchankiezer", 2),
                                      t.count("Sincolcounter", 7); },
         "Sincolknop", "Sinecolorpreviewknop", "Sinecolpreview", {34, 1, 2, 7, 0, 0, 0, 0, 0},
         [](Engine& e) { SineColour(e, 1, 2, 7); }},
        {"Scale", [](ColourPages& t) { t.choose("Scalekiezer", 2), t.choose("Scalecolchankiezer", 1),
                                       t.slide("Scale0bar", 230), t.slide("Scale255bar", 20); },
         "Scaleknop", "Scalepreviewknop", "Scalepreview", {35, 2, 1, 230, 20, 0, 0, 0, 0},
         [](Engine& e) { ScaleChannel(e, 2, 1, 230, 20); }},
        // The record holds 255 minus the saturation bar.
        {"HSV", [](ColourPages& t) { t.choose("Hsvkiezer", 3), t.slide("Hsvbar", 77), t.slide("Hsvsatbar", 100); },
         "Hsvknop", "Hsvtestknop", "Hsvpreview", {36, 3, 77, 155, 0, 0, 0, 0, 0},
         [](Engine& e) { HsvAdjust(e, 3, 77, 155); }},
        {"Colorize", [](ColourPages& t) { t.choose("Colorizekiezer", 1), t.choose("Colorizechankiezer", 1),
                                          t.slide("ColorizeRmin", 10), t.slide("ColorizeRmax", 200),
                                          t.slide("ColorizeGmin", 250), t.slide("ColorizeGmax", 30),
                                          t.slide("ColorizeBmin", 60), t.slide("ColorizeBmax", 61); },
         "Colorizeknop", "Colorizepreviewknop", "Colorizepreview", {37, 1, 1, 10, 200, 250, 30, 60, 61},
         [](Engine& e) { ColorizeLayer(e, 1, 1, 10, 200, 250, 30, 60, 61); }},
        // The page's defaults.
        {"Emboss", [](ColourPages&) {}, "Embossknop", "Embosspreviewknop", "Embosspreview",
         {39, 0, 0, 0, 0, 0, 0, 0, 0}, [](Engine& e) { EmbossLayer(e, 0); }},
    };
}

TEST_F(ColourPages, ControlsStartAtTheirDesignDefaults)
{
    struct Chooser { const char* name; const char* caption; int items; };
    const Chooser choosers[] = {
        {"Invertkiezer", "Select layer", 4},       {"Contrastkiezer", "Select layer", 4},
        {"Brightnesskiezer", "Select layer", 4},   {"Sincolkiezer", "Select layer", 4},
        {"Sincolchankiezer", "Select channel", 3}, {"Scalekiezer", "Select layer", 4},
        {"Scalecolchankiezer", "Select channel", 3}, {"Hsvkiezer", "Select layer", 4},
        {"Colorizekiezer", "Select layer", 4},     {"Colorizechankiezer", "Select channel", 3},
        {"Embosskiezer", "Select layer", 4},
    };
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(c.name);
        auto* group = find<RadioGroup>(c.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), c.caption);
        EXPECT_EQ(group->itemIndex(), 0);
        EXPECT_EQ(group->item(0)->text(), c.items == 4 ? "0" : "R");
        EXPECT_EQ(group->item(c.items - 1)->text(), c.items == 4 ? "3" : "B");
        EXPECT_EQ(group->item(c.items), nullptr);
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"Invertknop", "Do invert"},   {"Contrastknop", "Do contrast"}, {"Brightnessknop", "Do brightness"},
        {"Sincolknop", "Do sinecolor"}, {"Scaleknop", "Do scale"},      {"Hsvknop", "Do HSV"},
        {"Colorizeknop", "Do colorize"}, {"Embossknop", "Do emboss"},   {"ColorizeHsv1", "HSV"},
        {"ColorizeHsv2", "HSV"},        {"Invertpreviewknop", "Preview"}, {"Contrastpreviewknop", "Preview"},
        {"Brightnesspreviewknop", "Preview"}, {"Sinecolorpreviewknop", "Preview"}, {"Scalepreviewknop", "Preview"},
        {"Hsvtestknop", "Preview"},     {"Colorizepreviewknop", "Preview"}, {"Embosspreviewknop", "Preview"},
    };
    expectCaptions(buttons);

    // Track bars with their boxes; only the HSV boxes take typing.
    struct Bar { const char* name; const char* box; int position; bool typable; };
    const Bar bars[] = {
        {"Contrastbar", "Contrastbox", 0, false}, {"Brightnessbar", "Brightnessbox", 128, false},
        {"Scale0bar", "Scale0box", 0, false},     {"Scale255bar", "Scale255box", 255, false},
        {"Hsvbar", "Hsvbox", 0, true},            {"Hsvsatbar", "Hsvsatbox", 255, true},
        {"ColorizeRmin", nullptr, 0, false},      {"ColorizeGmin", nullptr, 0, false},
        {"ColorizeBmin", nullptr, 0, false},      {"ColorizeRmax", nullptr, 255, false},
        {"ColorizeGmax", nullptr, 255, false},    {"ColorizeBmax", nullptr, 255, false},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        auto* slider = find<QSlider>(b.name);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 255);
        EXPECT_EQ(slider->value(), b.position);
        if (b.box) {
            EXPECT_EQ(text(b.box), QString::number(b.position));
            EXPECT_EQ(find<QLineEdit>(b.box)->isReadOnly(), !b.typable);
        }
    }
    auto* sines = find<QSpinBox>("Sincolcounter");
    ASSERT_NE(sines, nullptr);
    EXPECT_EQ(sines->minimum(), 1);
    EXPECT_EQ(sines->maximum(), 100);
    EXPECT_EQ(sines->value(), 1);
    EXPECT_FALSE(sines->wrapping());
    EXPECT_EQ(text("Sincolbox"), "1");
    EXPECT_TRUE(find<QLineEdit>("Sincolbox")->isReadOnly());

    // The captions around the bars, page by page.
    const std::pair<const char*, QStringList> captions[] = {
        {"Brightnessknop", {"Black", "Normal", "White"}},
        {"Sincolknop", {"Choose amount of sines"}},
        {"Scaleknop", {"0", "255"}},
        {"Hsvknop", {"Hue", "Saturation", "Grey", "Normal"}},
    };
    for (const auto& [button, expected] : captions) {
        const QStringList labels = LabelTexts(find<QPushButton>(button)->parentWidget());
        for (const QString& caption : expected)
            EXPECT_TRUE(labels.contains(caption)) << button << ": " << caption.toStdString();
    }
    auto* Image4 = find<QLabel>("Image4");
    ASSERT_NE(Image4, nullptr);
    EXPECT_EQ(Image4->size(), QSize(256, 10));
}

TEST_F(ColourPages, DoRunsOnTheChosenLayerAndRecords)
{
    for (const auto& page : cases()) {
        SCOPED_TRACE(page.name);
        const std::vector<Layer> filled = freshFilledWindow();
        page.setUp(*this);
        EXPECT_EQ(Layers(engine()), filled);  // the controls alone change no layer
        expectDoMatchesReference(page);
    }
}

TEST_F(ColourPages, PreviewShowsTheDoResultAndChangesNothing)
{
    for (const auto& page : cases()) {
        SCOPED_TRACE(page.name);
        const std::vector<Layer> before = freshFilledWindow();
        page.setUp(*this);
        expectPreviewChangesNothing(page.previewButton, before);
        expectPreviewShowsTheDo(page, before);
    }
}

TEST_F(ColourPages, BoxesMirrorTheirBarsAndCounter)
{
    FillLayers(engine());
    const std::vector<Layer> before = Layers(engine());
    for (const auto& [name, box] : {std::pair{"Contrastbar", "Contrastbox"}, {"Brightnessbar", "Brightnessbox"},
                                    {"Scale0bar", "Scale0box"}, {"Scale255bar", "Scale255box"},
                                    {"Hsvbar", "Hsvbox"}, {"Hsvsatbar", "Hsvsatbox"}}) {
        slide(name, 3);
        EXPECT_EQ(text(box), "3") << name;
        slide(name, 250);
        EXPECT_EQ(text(box), "250") << name;
    }
    count("Sincolcounter", 42);
    EXPECT_EQ(text("Sincolbox"), "42");
    // What is typed into an HSV box changes nothing; the bar decides.
    find<QLineEdit>("Hsvbox")->setText("9");
    click("Hsvknop");
    EXPECT_EQ(list(), (std::vector<std::uint8_t>{36, 0, 250, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(engine().pixels(0), ReferenceLayers([](Engine& e) { HsvAdjust(e, 0, 250, 5); })[0]);
    for (int layer = 1; layer < kLayerCount; ++layer)
        EXPECT_EQ(engine().pixels(layer), before[layer]) << "layer " << layer;
}

TEST_F(ColourPages, GradientStripFollowsTheBarsFromTheStart)
{
    // Black to white before any bar is touched: column x is grey 255 x / 256.
    expectStrip({0, 255, 0, 255, 0, 255});
    EXPECT_EQ(strip().pixel(255, 0) & 0xFFFFFFu, 0xFEFEFEu);
    slide("ColorizeGmax", 40);
    expectStrip({0, 255, 0, 40, 0, 255});
    slide("ColorizeRmin", 255);
    slide("ColorizeRmax", 0);
    expectStrip({255, 0, 0, 40, 0, 255});
    EXPECT_EQ(engine().FilterCount, 0);
}

TEST_F(ColourPages, HsvButtonsFillTheirBarsFromTheColourDialog)
{
    // The dialog opens at black, then at the colour last chosen.
    dialogs.colourAnswers = {QColor(10, 20, 30), QColor(200, 150, 100)};
    click("ColorizeHsv1");
    EXPECT_EQ(colorizeBars(), (std::vector<int>{10, 255, 20, 255, 30, 255}));
    expectStrip({10, 255, 20, 255, 30, 255});
    click("ColorizeHsv2");
    EXPECT_EQ(colorizeBars(), (std::vector<int>{10, 200, 20, 150, 30, 100}));
    expectStrip({10, 200, 20, 150, 30, 100});
    ASSERT_EQ(dialogs.colourRequests.size(), 2u);
    EXPECT_EQ(dialogs.colourRequests[0], QColor(Qt::black));
    EXPECT_EQ(dialogs.colourRequests[1], QColor(10, 20, 30));

    // A cancelled dialog leaves the bars, the strip and the kept colour alone.
    click("ColorizeHsv1");
    click("ColorizeHsv2");
    EXPECT_EQ(colorizeBars(), (std::vector<int>{10, 200, 20, 150, 30, 100}));
    expectStrip({10, 200, 20, 150, 30, 100});
    ASSERT_EQ(dialogs.colourRequests.size(), 4u);
    EXPECT_EQ(dialogs.colourRequests[2], QColor(200, 150, 100));
    EXPECT_EQ(dialogs.colourRequests[3], QColor(200, 150, 100));

    // The Do takes the bars as the dialog set them.
    click("Colorizeknop");
    EXPECT_EQ(list(), (std::vector<std::uint8_t>{37, 0, 0, 10, 200, 20, 150, 30, 100}));
}

// Recorded pictures in all four layers, then every Color page's Do: the
// saved file loads back to the same pixels and the same list.
TEST_F(ColourPages, SavedTextureReloadsToTheSamePixels)
{
    RecordPictures(engine(), {5, 5, 13, 0x304050u, 0xF0E8D0u, 0x102A38u});
    click("Embossknop");  // gives layer 0 many values before the others work on it
    for (const auto& page : cases()) {
        page.setUp(*this);
        click(page.doButton);
    }
    ASSERT_EQ(engine().FilterCount, 13);
    expectSaveAndReloadRestores("colour.pxw", [&] { FillLayers(engine()); });
}

}  // namespace
}  // namespace zirvane::ui::testing
