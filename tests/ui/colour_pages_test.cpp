// The Color pages: their controls as the window first shows them, Do and
// Preview on every page, the mirror boxes, the Colorize strip and its colour
// dialog, and a saved texture that reloads to the same pixels.
#include <QLabel>
#include <QTemporaryDir>

#include <functional>

#include "colour/colour.h"
#include "generators/generators.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

void FillLayers(Engine& e)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (std::uint32_t i = 0; i < kPixels; ++i)
            e.pixels(layer)[i] = (i * (2654435761u + 40503u * layer) >> 7) & 0xFFFFFF;
}

std::vector<Layer> Layers(const Engine& e) { return {e.pixels(0), e.pixels(1), e.pixels(2), e.pixels(3)}; }

// One page driven through its controls, and the same operation called directly.
struct PageCase {
    const char* name;
    std::function<void()> setUp;  // sets the page's controls
    const char* doButton;
    const char* previewButton;
    const char* previewImage;
    std::vector<std::uint8_t> record;
    std::function<void(Engine&)> reference;
};

class ColourPages : public FormTest {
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
    void freshWindow() { form = std::make_unique<TForm1>(dialogs, QSize(1024, 768)); }
    std::vector<std::uint8_t> list() const
    {
        const Engine& e = form->engine();
        return {e.FilterList.begin(), e.FilterList.begin() + e.FilterListLength};
    }
    std::vector<PageCase> cases();
};

std::vector<PageCase> ColourPages::cases()
{
    auto self = this;
    return {
        {"Invert", [self] { self->choose("Invertkiezer", 2); }, "Invertknop", "Invertpreviewknop", "Invertpreview",
         {31, 2, 0, 0, 0, 0, 0, 0, 0}, [](Engine& e) { InvertLayer(e, 2); }},
        {"Contrast", [self] { self->choose("Contrastkiezer", 1), self->slide("Contrastbar", 45); }, "Contrastknop",
         "Contrastpreviewknop", "Contrastpreview", {30, 1, 45, 0, 0, 0, 0, 0, 0},
         [](Engine& e) { ContrastLayer(e, 1, 45); }},
        {"Bright", [self] { self->choose("Brightnesskiezer", 3), self->slide("Brightnessbar", 200); },
         "Brightnessknop", "Brightnesspreviewknop", "Brightnesspreview", {33, 3, 200, 0, 0, 0, 0, 0, 0},
         [](Engine& e) { BrightnessLayer(e, 3, 200); }},
        {"Sine", [self] { self->choose("Sincolkiezer", 1), self->choose("Sincolchankiezer", 2), self->count("Sincolcounter", 7); },
         "Sincolknop", "Sinecolorpreviewknop", "Sinecolpreview", {34, 1, 2, 7, 0, 0, 0, 0, 0},
         [](Engine& e) { SineColour(e, 1, 2, 7); }},
        {"Scale", [self] { self->choose("Scalekiezer", 2), self->choose("Scalecolchankiezer", 1),
                           self->slide("Scale0bar", 230), self->slide("Scale255bar", 20); },
         "Scaleknop", "Scalepreviewknop", "Scalepreview", {35, 2, 1, 230, 20, 0, 0, 0, 0},
         [](Engine& e) { ScaleChannel(e, 2, 1, 230, 20); }},
        // The record holds 255 minus the saturation bar.
        {"HSV", [self] { self->choose("Hsvkiezer", 3), self->slide("Hsvbar", 77), self->slide("Hsvsatbar", 100); },
         "Hsvknop", "Hsvtestknop", "Hsvpreview", {36, 3, 77, 155, 0, 0, 0, 0, 0},
         [](Engine& e) { HsvAdjust(e, 3, 77, 155); }},
        {"Colorize", [self] { self->choose("Colorizekiezer", 1), self->choose("Colorizechankiezer", 1),
                              self->slide("ColorizeRmin", 10), self->slide("ColorizeRmax", 200),
                              self->slide("ColorizeGmin", 250), self->slide("ColorizeGmax", 30),
                              self->slide("ColorizeBmin", 60), self->slide("ColorizeBmax", 61); },
         "Colorizeknop", "Colorizepreviewknop", "Colorizepreview", {37, 1, 1, 10, 200, 250, 30, 60, 61},
         [](Engine& e) { ColorizeLayer(e, 1, 1, 10, 200, 250, 30, 60, 61); }},
        // The page's defaults.
        {"Emboss", [] {}, "Embossknop", "Embosspreviewknop", "Embosspreview", {39, 0, 0, 0, 0, 0, 0, 0, 0},
         [](Engine& e) { EmbossLayer(e, 0); }},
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
    for (const auto& [name, caption] : buttons) {
        if (auto* button = find<QPushButton>(name)) {
            EXPECT_EQ(button->text(), caption) << name;
        }
    }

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
        QStringList labels;
        for (const QLabel* label : find<QPushButton>(button)->parentWidget()->findChildren<QLabel*>())
            labels << label->text();
        for (const QString& caption : expected)
            EXPECT_TRUE(labels.contains(caption)) << button << ": " << caption.toStdString();
    }
    auto* Image4 = find<QLabel>("Image4");
    ASSERT_NE(Image4, nullptr);
    EXPECT_EQ(Image4->size(), QSize(256, 10));
}

TEST_F(ColourPages, DoRunsOnTheChosenLayerAndRecords)
{
    for (const PageCase& page : cases()) {
        SCOPED_TRACE(page.name);
        freshWindow();
        FillLayers(engine());
        Engine reference;
        FillLayers(reference);
        page.reference(reference);
        const std::vector<Layer> filled = Layers(engine());
        page.setUp();
        EXPECT_EQ(Layers(engine()), filled);  // the controls alone change no layer
        click(page.doButton);

        EXPECT_EQ(list(), page.record);
        EXPECT_EQ(text("Edit1"), "1");
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_EQ(engine().pixels(layer), reference.pixels(layer)) << "layer " << layer;
    }
}

TEST_F(ColourPages, PreviewShowsTheDoResultAndChangesNothing)
{
    for (const PageCase& page : cases()) {
        SCOPED_TRACE(page.name);
        freshWindow();
        FillLayers(engine());
        const std::vector<Layer> before = Layers(engine());
        page.setUp();
        click(page.previewButton);

        EXPECT_EQ(Layers(engine()), before);
        EXPECT_EQ(engine().FilterCount, 0);
        EXPECT_EQ(engine().FilterListLength, 0);
        EXPECT_EQ(text("Edit1"), "0");

        click(page.doButton);
        const int target = page.record[1];
        EXPECT_NE(engine().pixels(target), before[target]);
        const QImage& image = find<PreviewImage>(page.previewImage)->image();
        ASSERT_EQ(image.size(), QSize(128, 128));
        for (int i = 0; i < 128; ++i)
            for (int j = 0; j < 128; ++j)
                ASSERT_EQ(image.pixel(j, i) & 0xFFFFFFu, engine().pixels(target)[2 * i * kSide + 2 * j])
                    << "preview (" << j << ", " << i << ")";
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
    Engine reference;
    FillLayers(reference);
    HsvAdjust(reference, 0, 250, 5);
    EXPECT_EQ(engine().pixels(0), reference.pixels(0));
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
    std::vector<std::uint8_t> picture(kPictureBytes);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int i = 0; i < kPictureBytes; ++i)
            picture[i] = std::uint8_t(i * (layer + 5) ^ (i >> 5) * 13);
        engine().PictureColour0 = 0x304050u * std::uint32_t(layer + 1);
        engine().PictureColour1 = 0xF0E8D0u - 0x102A38u * std::uint32_t(layer);
        GeneratePicture(engine(), layer, picture.data(), engine().PictureColour0, engine().PictureColour1);
    }
    click("Embossknop");  // gives layer 0 many values before the others work on it
    for (const PageCase& page : cases()) {
        page.setUp();
        click(page.doButton);
    }
    ASSERT_EQ(engine().FilterCount, 13);
    const std::vector<Layer> made = Layers(engine());
    const std::vector<std::uint8_t> madeList = list();

    QTemporaryDir folder;
    const QString path = folder.filePath("colour.pxw");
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
