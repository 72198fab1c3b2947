// The Color pages: the mirror boxes, and the Colorize strip with its colour
// dialog.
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
};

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
    EXPECT_EQ(list(), FileRecord(Opcode::Hsv, {0, 250, 5}));
    EXPECT_EQ(engine().pixels(0), ReferenceLayers([](Engine& e) { HsvAdjust(e, 0, 250, 5); })[0]);
    for (int layer = 1; layer < kLayerCount; ++layer)
        EXPECT_EQ(engine().pixels(layer), before[layer]) << "layer " << layer;
}

TEST_F(ColourPages, GradientStripFollowsTheBarsFromTheStart)
{
    EXPECT_EQ(find<QLabel>("Image4")->size(), QSize(256, 10));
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
    EXPECT_EQ(list(), FileRecord(Opcode::Colorize, {0, 0, 10, 200, 20, 150, 30, 100}));
}

}  // namespace
}  // namespace zirvane::ui::testing
