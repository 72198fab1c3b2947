// The Distort pages (sine distort, twirl, offset, map distort) and the Blurs
// pages (blur, direction blur).
#include <QSpinBox>

#include "distort/distort.h"
#include "ui/pagekit.h"
#include "ui/pages.h"

namespace zirvane::ui {
namespace {

constexpr int kTwirlDefault = 128;
constexpr int kTensMaximum = 25;

// The layer choosers of these pages show their four items in two columns.
RadioGroup* LayerChooser(PageKit& kit, const QString& name, const QString& caption = "Select layer",
                         int itemIndex = 0)
{
    return kit.layerChooser(name, caption, itemIndex, 2);
}

void TwirlresetknopClick(QSlider* Twirlbar) { Twirlbar->setValue(kTwirlDefault); }

// The blur amount is 10 * tens + units, at most 255.
int BlurAmount(const QSpinBox* tens, const QSpinBox* units) { return 10 * tens->value() + units->value(); }

void ShowBlurAmount(QLineEdit* Blurbox, const QSpinBox* tens, const QSpinBox* units)
{
    Blurbox->setText(QString::number(BlurAmount(tens, units)));
}

// With the tens at 25 the units go no higher than 5; lowering the maximum
// lowers a units position above it.
void Blur10kiezerClick(QSpinBox* Blur10kiezer, QSpinBox* Blur1kiezer, QLineEdit* Blurbox)
{
    Blur1kiezer->setMaximum(Blur10kiezer->value() == kTensMaximum ? 5 : 9);
    ShowBlurAmount(Blurbox, Blur10kiezer, Blur1kiezer);
}

// The passes as the tens and units show them; the tens first, since they set
// how high the units go.
RecordBinding BlurAmountBinding(QSpinBox* tens, QSpinBox* units)
{
    return {"passes",
            [tens, units](std::uint32_t v) {
                return v / 10 <= std::uint32_t(tens->maximum()) && (v / 10 < kTensMaximum ? 9u : 5u) >= v % 10;
            },
            [tens, units](std::uint32_t v) {
                tens->setValue(int(v / 10));
                units->setValue(int(v % 10));
            },
            [tens, units]() -> std::optional<std::uint32_t> { return std::uint32_t(BlurAmount(tens, units)); }};
}

}  // namespace

void BuildSinPage(PageKit& kit)
{
    RadioGroup* layer = LayerChooser(kit, "Sindistortkiezer");
    // The X and Y bars of each pair side by side, so the preview fits the page.
    kit.beginRow();
    QSlider* xSines = kit.trackBar("SindistortXaantal", "SindistortXaantalbox", "Number of X-sines", 1, 10, 1);
    QSlider* ySines = kit.trackBar("SindistortYaantal", "SindistortYaantalbox", "Number of Y-sines", 1, 10, 1);
    kit.beginRow();
    QSlider* xAmp = kit.trackBar("SindistortXamp", "SindistortXampbox", "X-amplitude", 0, 255, 0);
    QSlider* yAmp = kit.trackBar("SindistortYamp", "SindistortYampbox", "Y-amplitude", 0, 255, 0);
    kit.beginRow();
    QSlider* xShift = kit.trackBar("SindistortXshift", "SindistortXshiftbox", "X-shift", 0, 255, 0);
    QSlider* yShift = kit.trackBar("SindistortYshift", "SindistortYshiftbox", "Y-shift", 0, 255, 0);
    kit.endRow();
    const PageOperation sine{.opcode = Opcode::SineDistort, .target = layer, .run = [=](Engine& e, int target) {
                                 SineDistort(e, target, xSines->value(), ySines->value(), xAmp->value(),
                                             yAmp->value(), xShift->value(), yShift->value());
                             },
                             .bytes = {Bind("xsines", xSines), Bind("ysines", ySines), Bind("xamp", xAmp),
                                       Bind("yamp", yAmp), Bind("xshift", xShift), Bind("yshift", yShift)}};
    kit.doAndPreview({"Sindistortknop", "Do sinedistort", "Sinedistortpreviewknop", "Sinedistortpreview"}, sine);
}

void BuildTwirlPage(PageKit& kit)
{
    RadioGroup* layer = LayerChooser(kit, "Twirlkiezer");
    QSlider* amount = kit.trackBar("Twirlbar", "Twirlbox", "Amount", 0, 255, kTwirlDefault);
    QPushButton* reset = kit.button("Twirlresetknop", "128");
    reset->setToolTip("Puts the amount back to 128, no twirl");
    QObject::connect(reset, &QPushButton::clicked, amount, [amount] { TwirlresetknopClick(amount); });
    const PageOperation twirl{.opcode = Opcode::Twirl, .target = layer, .run = [amount](Engine& e, int target) {
                                  TwirlLayer(e, target, amount->value());
                              },
                              .bytes = {Bind("amount", amount)}};
    kit.doAndPreview({"Twirlknop", "Do twirl", "Twirlpreviewknop", "Twirlpreview"}, twirl);
}

void BuildOffsetPage(PageKit& kit)
{
    RadioGroup* layer = LayerChooser(kit, "Offsetkiezer");
    QSlider* x = kit.trackBar("OffsetXbar", "OffsetXbox", "X-offset", 0, 255, 0);
    QSlider* y = kit.trackBar("OffsetYbar", "OffsetYbox", "Y-offset", 0, 255, 0);
    // "Do offset" does nothing at all at 0, 0; the preview runs also then.
    const PageOperation offset{.opcode = Opcode::Offset,
                               .target = layer,
                               .run = [x, y](Engine& e, int target) { OffsetLayer(e, target, x->value(), y->value()); },
                               .ready = [x, y] { return x->value() != 0 || y->value() != 0; },
                               .previewWaitsUntilReady = false,
                               .bytes = {Bind("x", x), Bind("y", y)}};
    kit.doAndPreview({"Offsetknop", "Do offset", "Offsetpreviewknop", "Offsetpreview"}, offset);
}

void BuildMapPage(PageKit& kit)
{
    RadioGroup* layer = LayerChooser(kit, "Mapdistortkiezer");
    // Each map's layer and channel side by side, so the preview fits the page.
    kit.beginRow();
    RadioGroup* xLayer = LayerChooser(kit, "MapdistortXlayer", "Select X-layer");
    RadioGroup* xChannel = kit.channelChooser("MapdistortXchannel", "Select X-channel");
    kit.endRow();
    QSlider* xAmp = kit.trackBar("MapdistortXbar", "MapdistortXbox", "X-amplitude", 0, 255, 0);
    kit.beginRow();
    RadioGroup* yLayer = LayerChooser(kit, "MapdistortYlayer", "Select Y-layer");
    RadioGroup* yChannel = kit.channelChooser("MapdistortYchannel", "Select Y-channel");
    kit.endRow();
    QSlider* yAmp = kit.trackBar("MapdistortYbar", "MapdistortYbox", "Y-amplitude", 0, 255, 0);
    // The maps are read from the user layers also in a preview.
    const PageOperation map{.opcode = Opcode::MapDistort, .target = layer, .run = [=](Engine& e, int target) {
                                MapDistort(e, target, xLayer->itemIndex(), xChannel->itemIndex(), xAmp->value(),
                                           yLayer->itemIndex(), yChannel->itemIndex(), yAmp->value());
                            },
                            .bytes = {Bind("xlayer", xLayer), Bind("xchannel", xChannel), Bind("xamp", xAmp),
                                      Bind("ylayer", yLayer), Bind("ychannel", yChannel), Bind("yamp", yAmp)}};
    kit.doAndPreview({"Mapdistortknop", "Do mapdistort", "Mapdistortpreviewknop", "Mapdistortpreview"}, map);
}

void BuildNormalBlurPage(PageKit& kit)
{
    RadioGroup* layer = LayerChooser(kit, "Blurkiezer");
    kit.beginRow();
    QSpinBox* tens = kit.upDownOverLabel("Blur10kiezer", "Blur10waarde", "10", 0, kTensMaximum, 0);
    QSpinBox* units = kit.upDownOverLabel("Blur1kiezer", "Blur1waarde", "1", 0, 9, 0);
    tens->setToolTip("Tens of blur passes");
    units->setToolTip("Single blur passes");
    kit.endRow();
    kit.label("Select amount");
    QLineEdit* amountBox = kit.box("Blurbox", "0");
    amountBox->setFixedWidth(kBoxWidth);
    QObject::connect(tens, &QSpinBox::valueChanged, amountBox,
                     [tens, units, amountBox] { Blur10kiezerClick(tens, units, amountBox); });
    QObject::connect(units, &QSpinBox::valueChanged, amountBox,
                     [tens, units, amountBox] { ShowBlurAmount(amountBox, tens, units); });
    // An amount of 0 leaves both buttons doing nothing at all.
    const PageOperation blur{
        .opcode = Opcode::Blur,
        .target = layer,
        .run = [tens, units](Engine& e, int target) { BlurLayer(e, target, BlurAmount(tens, units)); },
        .ready = [tens, units] { return BlurAmount(tens, units) > 0; },
        .bytes = {BlurAmountBinding(tens, units)}};
    kit.doAndPreview({"Blurknop", "Do blur", "Blurpreviewknop", "Blurpreview"}, blur);
}

void BuildDirectionBlurPage(PageKit& kit)
{
    RadioGroup* layer = LayerChooser(kit, "Dirblurkiezer");
    RadioGroup* dataLayer = LayerChooser(kit, "Dirblurdatalayerkiezer", "Select datalayer", 2);
    RadioGroup* dataChannel = kit.channelChooser("Dirblurdatachannelkiezer", "Select datachannel");
    QSlider* distance = kit.trackBar("Dirbluraantal", "Dirblurbox", "Choose distance", 1, 50, 10);
    // The directions are read from the user layer also in a preview.
    const PageOperation direction{.opcode = Opcode::DirectionBlur, .target = layer, .run = [=](Engine& e, int target) {
                                      DirectionBlur(e, target, dataLayer->itemIndex(), dataChannel->itemIndex(),
                                                    distance->value());
                                  },
                                  .bytes = {Bind("datalayer", dataLayer), Bind("datachannel", dataChannel),
                                            Bind("distance", distance)}};
    kit.doAndPreview({"Dirblurknop", "Do direction blur", "Dirblurpreviewknop", "Dirblurpreview"}, direction);
}

}  // namespace zirvane::ui
