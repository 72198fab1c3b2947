// The Color pages: operations that remap the colours of one layer.
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <array>

#include "colour/colour.h"
#include "ui/pagekit.h"
#include "ui/pages.h"

namespace zirvane::ui {
namespace {

// A page whose operation takes only the layer: "Invert" and "Emboss".
void BuildLayerOnlyPage(PageKit& kit, const char* chooser, Opcode opcode, void (*operation)(Engine&, int),
                        const DoAndPreviewButtons& buttons)
{
    RadioGroup* layer = kit.layerChooser(chooser);
    kit.doAndPreview(buttons, {.opcode = opcode, .target = layer, .run = [operation](Engine& e, int target) {
                                   operation(e, target);
                               }});
}

// Three stacked bars for red, green and blue with an "HSV" button beside them.
struct ColourBarGroup {
    std::array<QSlider*, 3> bars;
    QPushButton* hsv;
};

ColourBarGroup AddColourBars(PageKit& kit, const std::array<const char*, 3>& names, int position,
                             const char* buttonName, const QString& end)
{
    static const char* const kChannelNames[] = {"Red", "Green", "Blue"};
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    ColourBarGroup group{};
    for (int c = 0; c < 3; ++c) {
        group.bars[c] = new QSlider(Qt::Horizontal, holder);
        group.bars[c]->setObjectName(names[c]);
        group.bars[c]->setRange(0, 255);
        group.bars[c]->setValue(position);
        group.bars[c]->setToolTip(QString("%1 of the colour %2").arg(kChannelNames[c], end));
        grid->addWidget(group.bars[c], c, 0);
        // The bar's position beside it, as the other pages' boxes show theirs.
        auto* value = new QLabel(QString::number(position), holder);
        value->setObjectName(QString(names[c]) + "waarde");
        value->setFixedWidth(value->fontMetrics().horizontalAdvance("255") + 4);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QObject::connect(group.bars[c], &QSlider::valueChanged, value,
                         [value](int v) { value->setText(QString::number(v)); });
        grid->addWidget(value, c, 1);
    }
    grid->setColumnStretch(0, 1);
    group.hsv = new QPushButton("HSV", holder);
    group.hsv->setObjectName(buttonName);
    group.hsv->setToolTip("Sets the three bars beside from a colour chosen in the colour dialog");
    grid->addWidget(group.hsv, 0, 2, 3, 1, Qt::AlignVCenter);
    kit.add(holder);
    return group;
}

// The six colour bars of the Colorize page, red, green, blue in each group.
struct ColorizeBars {
    std::array<QSlider*, 3> min;
    std::array<QSlider*, 3> max;
};

// Paints the strip from the six bars' current positions, each column the
// colour that ColorizeLayer gives that channel value.
void RedrawGradientStrip(const ColorizeBars& bars, QLabel* Image4)
{
    const std::array<std::uint32_t, 256> gradient =
        ColorizeGradient(bars.min[0]->value(), bars.max[0]->value(), bars.min[1]->value(), bars.max[1]->value(),
                         bars.min[2]->value(), bars.max[2]->value());
    QImage strip(256, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y) {
        auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < 256; ++x)
            row[x] = 0xFF000000u | gradient[x];
    }
    Image4->setPixmap(QPixmap::fromImage(strip));
}

// ColorizeHsv1 and ColorizeHsv2: the chosen colour goes to the group's red,
// green and blue bars; a cancelled dialog leaves them as they are.
void ColorizeHsvClick(PageHost& host, const std::array<QSlider*, 3>& group, const ColorizeBars& bars, QLabel* Image4)
{
    const std::optional<QColor> colour = host.chooseColour();
    if (!colour)
        return;
    group[0]->setValue(colour->red());
    group[1]->setValue(colour->green());
    group[2]->setValue(colour->blue());
    RedrawGradientStrip(bars, Image4);
}

}  // namespace

void BuildInvertPage(PageKit& kit)
{
    BuildLayerOnlyPage(kit, "Invertkiezer", Opcode::Invert, InvertLayer,
                       {"Invertknop", "Do invert", "Invertpreviewknop", "Invertpreview"});
}

void BuildContrastPage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Contrastkiezer");
    QSlider* amount = kit.trackBar("Contrastbar", "Contrastbox", "", 0, 255, 0);
    kit.doAndPreview({"Contrastknop", "Do contrast", "Contrastpreviewknop", "Contrastpreview"},
                     {.opcode = Opcode::Contrast, .target = layer, .run = [amount](Engine& e, int target) {
                          ContrastLayer(e, target, amount->value());
                      },
                      .bytes = {Bind("amount", amount)}});
}

void BuildBrightPage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Brightnesskiezer");
    QSlider* amount = kit.trackBar("Brightnessbar", "Brightnessbox", "", 0, 255, 128);
    kit.labelRow({"Black", "Normal", "White"});
    kit.doAndPreview({"Brightnessknop", "Do brightness", "Brightnesspreviewknop", "Brightnesspreview"},
                     {.opcode = Opcode::Brightness, .target = layer, .run = [amount](Engine& e, int target) {
                          BrightnessLayer(e, target, amount->value());
                      },
                      .bytes = {Bind("amount", amount)}});
}

void BuildSinePage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Sincolkiezer");
    RadioGroup* channel = kit.channelChooser("Sincolchankiezer");
    kit.label("Choose amount of sines");
    QSpinBox* count = kit.upDown("Sincolcounter", "Sincolbox", "", 1, 100, 1);
    count->setToolTip("How many sine waves the channel's values run through");
    kit.doAndPreview({"Sincolknop", "Do sinecolor", "Sinecolorpreviewknop", "Sinecolpreview"},
                     {.opcode = Opcode::SineColour, .target = layer, .run = [channel, count](Engine& e, int target) {
                          SineColour(e, target, channel->itemIndex(), count->value());
                      },
                      .bytes = {Bind("channel", channel), Bind("sines", count)}});
}

void BuildScalePage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Scalekiezer");
    RadioGroup* channel = kit.channelChooser("Scalecolchankiezer");
    QSlider* low = kit.trackBar("Scale0bar", "Scale0box", "0", 0, 255, 0);
    QSlider* high = kit.trackBar("Scale255bar", "Scale255box", "255", 0, 255, 255);
    kit.doAndPreview({"Scaleknop", "Do scale", "Scalepreviewknop", "Scalepreview"},
                     {.opcode = Opcode::Scale, .target = layer, .run = [channel, low, high](Engine& e, int target) {
                          ScaleChannel(e, target, channel->itemIndex(), low->value(), high->value());
                      },
                      .bytes = {Bind("channel", channel), Bind("low", low), Bind("high", high)}});
}

void BuildHsvPage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Hsvkiezer");
    // Both boxes take typing: a typed number moves its bar, which the operation reads.
    QSlider* hue = kit.trackBar("Hsvbar", "Hsvbox", "Hue", 0, 255, 0, true);
    QSlider* saturation = kit.trackBar("Hsvsatbar", "Hsvsatbox", "Saturation", 0, 255, 255, true);
    kit.labelRow({"Grey", "Normal"});
    // The record holds the desaturation, 255 minus the saturation bar.
    kit.doAndPreview({"Hsvknop", "Do HSV", "Hsvtestknop", "Hsvpreview"},
                     {.opcode = Opcode::Hsv, .target = layer, .run = [hue, saturation](Engine& e, int target) {
                          HsvAdjust(e, target, hue->value(), 255 - saturation->value());
                      },
                      .bytes = {Bind("hue", hue), BindComplement("desaturation", saturation)}});
}

void BuildColorizePage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Colorizekiezer");
    RadioGroup* channel = kit.channelChooser("Colorizechankiezer");
    const ColourBarGroup minBars =
        AddColourBars(kit, {"ColorizeRmin", "ColorizeGmin", "ColorizeBmin"}, 0, "ColorizeHsv1",
                      "the channel's value 0 becomes");
    auto* Image4 = new QLabel;
    Image4->setObjectName("Image4");
    Image4->setFixedSize(256, 10);
    kit.add(Image4);
    const ColourBarGroup maxBars =
        AddColourBars(kit, {"ColorizeRmax", "ColorizeGmax", "ColorizeBmax"}, 255, "ColorizeHsv2",
                      "the channel's value 255 becomes");
    const ColorizeBars bars{minBars.bars, maxBars.bars};

    // The strip is right from the start, and after every move of a bar.
    RedrawGradientStrip(bars, Image4);
    for (const auto* group : {&bars.min, &bars.max})
        for (QSlider* bar : *group)
            QObject::connect(bar, &QSlider::valueChanged, Image4, [bars, Image4] { RedrawGradientStrip(bars, Image4); });
    PageHost* host = &kit.host();
    QObject::connect(minBars.hsv, &QPushButton::clicked, Image4,
                     [host, bars, Image4] { ColorizeHsvClick(*host, bars.min, bars, Image4); });
    QObject::connect(maxBars.hsv, &QPushButton::clicked, Image4,
                     [host, bars, Image4] { ColorizeHsvClick(*host, bars.max, bars, Image4); });

    kit.doAndPreview({"Colorizeknop", "Do colorize", "Colorizepreviewknop", "Colorizepreview"},
                     {.opcode = Opcode::Colorize, .target = layer, .run = [channel, bars](Engine& e, int target) {
                          ColorizeLayer(e, target, channel->itemIndex(), bars.min[0]->value(), bars.max[0]->value(),
                                        bars.min[1]->value(), bars.max[1]->value(), bars.min[2]->value(),
                                        bars.max[2]->value());
                      },
                      .bytes = {Bind("channel", channel), Bind("rmin", bars.min[0]), Bind("rmax", bars.max[0]),
                                Bind("gmin", bars.min[1]), Bind("gmax", bars.max[1]), Bind("bmin", bars.min[2]),
                                Bind("bmax", bars.max[2])}});
}

void BuildEmbossPage(PageKit& kit)
{
    BuildLayerOnlyPage(kit, "Embosskiezer", Opcode::Emboss, EmbossLayer,
                       {"Embossknop", "Do emboss", "Embosspreviewknop", "Embosspreview"});
}

}  // namespace zirvane::ui
