// The Create pages of the generators: Envmap, Plasma, Picture, Sub, Fractal
// and Cells (Clear has its own file).
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/records.h"
#include "generators/generators.h"
#include "ui/dialogs.h"
#include "ui/file_drops.h"
#include "ui/pagekit.h"
#include "ui/pages.h"
#include "ui/picture_import.h"

namespace zirvane::ui {
namespace {

constexpr std::array<int, 6> kBlockSizes = {4, 8, 16, 32, 64, 128};
constexpr int kBlockSizeDefault = 3;  // 32

// ---- Envmap ---------------------------------------------------------------

// "Normal" draws a grey spot of fixed size; only "Size" reads the channel and the bar.
void EnvmapsoortClick(int type, RadioGroup* Envmapchankiezer, QSlider* Envmapbar)
{
    Envmapchankiezer->setEnabled(type != 0);
    Envmapbar->setEnabled(type != 0);
}

// The type shown as a click on it would show it: "Normal" disables the rest.
RecordBinding EnvmapTypeBinding(RadioGroup* type, RadioGroup* channel, QSlider* size)
{
    RecordBinding binding = Bind("type", type);
    binding.show = [type, channel, size](std::uint32_t v) {
        type->setItemIndex(int(v));
        EnvmapsoortClick(int(v), channel, size);
    };
    return binding;
}

// ---- Sub ------------------------------------------------------------------

// The size chooser's hidden message: picking 4, 8, 16, 32, 64 and 128 in that
// order shows it. Picking 4 starts the count again; other picks in between
// leave it; after the message a fresh 4 is needed.
struct SizeSequence {
    int count = 9;
    int selected = kBlockSizeDefault;
};

void SubplasmablocksizekiezerClick(SizeSequence& sequence, int k, Dialogs& dialogs)
{
    if (k == sequence.selected)  // the chosen size was picked again: no change
        return;
    sequence.selected = k;
    if (k == sequence.count)
        ++sequence.count;
    if (k == 0)
        sequence.count = 1;
    if (sequence.count == 6) {
        dialogs.message("Geen pxw compleet zonder speciale vendrel feature :-)", "Bot", Dialogs::Buttons::Ok);
        sequence.count = 9;
    }
}

// ---- Picture --------------------------------------------------------------

// A colour swatch with a thin frame drawn over its edge, so that a white
// swatch shows on the white page; its picture is the colour all over.
class FramedSwatch : public QLabel {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// A swatch image painted all over in one colour (0x00RRGGBB).
QLabel* Swatch(PageKit& kit, const char* name, int width, int height, std::uint32_t colour)
{
    auto* swatch = new FramedSwatch;
    swatch->setObjectName(name);
    swatch->setFixedSize(width, height);
    kit.add(swatch);
    QPixmap canvas(width, height);
    canvas.fill(QColor::fromRgb(colour));
    swatch->setPixmap(canvas);
    return swatch;
}

void PaintSwatch(QLabel* swatch, const QColor& colour)
{
    QPixmap canvas(swatch->size());
    QPainter painter(&canvas);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRect(0, 0, swatch->width(), swatch->height());
    painter.end();
    swatch->setPixmap(canvas);
}

// Picturekleur0kiezerClick and Picturekleur1kiezerClick: the chosen colour
// goes to the swatch and into the picture colour.
void ChoosePictureColour(PageHost& host, QLabel* swatch, std::uint32_t& pictureColour)
{
    const std::optional<QColor> chosen = host.chooseColour();
    if (!chosen)
        return;
    PaintSwatch(swatch, *chosen);
    pictureColour = (std::uint32_t(chosen->red()) << 16) | (std::uint32_t(chosen->green()) << 8) |
                    std::uint32_t(chosen->blue());
}

// The import: a raw file of exactly 8192 bytes, or an image turned into one
// (picture_import.h), painted into the chosen layer. A file that cannot be
// opened or read whole changes nothing. A file dropped onto the page comes
// without the dialog.
void PicturekiesknopClick(PageHost& host, RadioGroup* Picturekiezer, QCheckBox* dither,
                          std::optional<QString> dropped = std::nullopt)
{
    const int layer = Picturekiezer->itemIndex();
    if (layer < 0 || !host.mayApply(Opcode::Picture))
        return;
    std::optional<QString> name = dropped;
    if (!name) {
        // The dialog opens on the file type chosen in it last time.
        Dialogs& dialogs = host.dialogs();
        const std::optional<Dialogs::OpenChoice> chosen =
            dialogs.openFileOfTypes({kPictureFilter, kRawFilter, kImageFilter}, dialogs.lastFileType(kPictureDialog));
        if (!chosen)
            return;
        dialogs.rememberFileType(kPictureDialog, chosen->type);
        name = chosen->name;
    }
    const std::optional<PictureBytes> picture = ReadPictureFile(
        host.dialogs(), *name, dither->isChecked() ? Halftone::FloydSteinberg : Halftone::Threshold);
    if (!picture)
        return;
    Engine& e = host.engine();
    GeneratePicture(e, layer, picture->data(), e.PictureColour0, e.PictureColour1);
    host.applied();
}

// ---- The seeded pages -----------------------------------------------------

// Randomize with the seed it draws shown beside it.
void RandomizeButton(PageKit& kit, const char* name, const char* seedBoxName)
{
    Engine* e = &kit.engine();
    kit.beginRow(PageKit::Row::SharedWidth);
    QPushButton* randomize = kit.button(name, "Randomize");
    randomize->setToolTip("Draws a new seed for the next Do");
    SeedBox* seed = kit.seedBox(seedBoxName);
    kit.endRow();
    QObject::connect(randomize, &QPushButton::clicked, seed, [e, seed] {
        RandomizeSeed(*e);
        RefreshSeedBoxes(seed->window());
    });
}

}  // namespace

void BuildEnvmapPage(PageKit& kit)
{
    RadioGroup* layer = kit.radioGroup("Envkiezer", "Select layer", {"0", "1", "2", "3 "}, 0, 4);
    RadioGroup* type = kit.radioGroup("Envmapsoort", "Select type", {"Normal", "Size"}, 0, 2);
    RadioGroup* channel = kit.channelChooser("Envmapchankiezer");
    QSlider* size = kit.trackBar("Envmapbar", "Envbox", "", 0, 255, 0, true);
    EnvmapsoortClick(type->itemIndex(), channel, size);
    QObject::connect(type, &RadioGroup::clicked, type, [channel, size](int index) { EnvmapsoortClick(index, channel, size); });
    // Disabled controls keep their values, and Do still passes them.
    kit.doAndPreview({"EnvmapButton", "Do envmap", "Envmappreviewknop", "Envmappreview"},
                     {.opcode = Opcode::Envmap, .target = layer, .run = [type, channel, size](Engine& e, int target) {
                          GenerateEnvmap(e, target, type->itemIndex(), channel->itemIndex(), size->value());
                      },
                      .bytes = {EnvmapTypeBinding(type, channel, size), Bind("channel", channel), Bind("size", size)}});
}

void BuildPlasmaPage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Plasmalayerkiezer");
    RadioGroup* channel = kit.channelChooser("Plasmachannelkiezer");
    QSlider* xCount = kit.trackBar("PlasmaXaantal", "PlasmaXbox", "Number of X-sines", 1, 10, 1);
    QSlider* yCount = kit.trackBar("PlasmaYaantal", "PlasmaYbox", "Number of Y-sines", 1, 10, 1);
    QSlider* xShift = kit.trackBar("PlasmaXshift", "PlasmaXshiftbox", "X-shift", 0, 255, 0);
    QSlider* yShift = kit.trackBar("PlasmaYshift", "PlasmaYshiftbox", "Y-shift", 0, 255, 0);
    // The shift bars do not move from the keyboard.
    xShift->setSingleStep(0);
    yShift->setSingleStep(0);
    kit.doAndPreview({"Plasmaknop", "Do plasma", "Plasmapreviewknop", "Plasmapreview"},
                     {.opcode = Opcode::Plasma,
                      .target = layer,
                      .run = [channel, xCount, yCount, xShift, yShift](Engine& e, int target) {
                          GeneratePlasma(e, target, channel->itemIndex(), xCount->value(), yCount->value(),
                                         xShift->value(), yShift->value());
                      },
                      .bytes = {Bind("xsines", xCount), Bind("ysines", yCount), Bind("xshift", xShift),
                                Bind("yshift", yShift), Bind("channel", channel)}});
}

void BuildPicturePage(PageKit& kit)
{
    PageHost* host = &kit.host();
    Engine* e = &kit.engine();
    RadioGroup* layer = kit.layerChooser("Picturekiezer");
    QPushButton* select = kit.button("Picturekiesknop", "Select 1-bit picture");
    select->setToolTip("Paints a picture file (a .raw of 8192 bytes, or an image) into the chosen layer in the "
                       "two colours below; a file dropped onto the page does the same");
    auto* dither = static_cast<QCheckBox*>(kit.add(new QCheckBox("Dither images (Floyd-Steinberg)")));
    dither->setObjectName("Pictureditherkiezer");
    dither->setToolTip("Images become black and white by error diffusion, which keeps their grey levels; "
                       "else each pixel by its brightness");
    QObject::connect(select, &QPushButton::clicked, layer, [host, layer, dither] { PicturekiesknopClick(*host, layer, dither); });
    AcceptFileDrops(kit.page(), IsPictureFileName,
                    [host, layer, dither](const QString& path) { PicturekiesknopClick(*host, layer, dither, path); });
    // Each swatch sits left of its button.
    kit.beginRow();
    QLabel* swatch0 = Swatch(kit, "Image1", 60, 41, e->PictureColour0);
    QPushButton* choose0 = kit.button("Picturekleur0kiezer", "Select color 0");
    choose0->setToolTip("The colour of the picture's clear bits");
    kit.endRow();
    kit.beginRow();
    QLabel* swatch1 = Swatch(kit, "Image2", 65, 41, e->PictureColour1);
    QPushButton* choose1 = kit.button("Picturekleur1kiezer", "Select color 1");
    choose1->setToolTip("The colour of the picture's set bits");
    kit.endRow();
    QObject::connect(choose0, &QPushButton::clicked, swatch0,
                     [host, e, swatch0] { ChoosePictureColour(*host, swatch0, e->PictureColour0); });
    QObject::connect(choose1, &QPushButton::clicked, swatch1,
                     [host, e, swatch1] { ChoosePictureColour(*host, swatch1, e->PictureColour1); });
}

void BuildSubPage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Subplasmakiezer");
    RadioGroup* channel = kit.channelChooser("Subplasmachankiezer");
    QStringList sizes;
    for (int blockSize : kBlockSizes)
        sizes << QString::number(blockSize);
    RadioGroup* size = kit.radioGroup("Subplasmablocksizekiezer", "Select size", sizes, kBlockSizeDefault, 1);
    Dialogs* dialogs = &kit.host().dialogs();
    auto sequence = std::make_shared<SizeSequence>();
    QObject::connect(size, &RadioGroup::clicked, size,
                     [sequence, dialogs](int k) { SubplasmablocksizekiezerClick(*sequence, k, *dialogs); });
    RandomizeButton(kit, "Subplasmrandomizeknop", "Subplasmaseedbox");
    kit.doAndPreview({"Subplasmaknop", "Do subplasma", "Subplasmapreviewknop", "Subplasmapreview"},
                     {.opcode = Opcode::Subplasma,
                      .target = layer,
                      .run = [channel, size](Engine& e, int target) {
                          const std::array<int, 4> seed = SeedBytes(e.GlobalSeed);
                          GenerateSubplasma(e, target, channel->itemIndex(), kBlockSizes[size->itemIndex()], seed[0],
                                            seed[1], seed[2], seed[3]);
                      },
                      .ready = [size] { return size->itemIndex() >= 0; },
                      .bytes = {Bind("channel", channel),
                                BindChoice("blocksize", size, {kBlockSizes.begin(), kBlockSizes.end()}),
                                BindSeed(kit.page(), kit.engine())}});
}

void BuildFractalPage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Fractalplasmakiezer");
    RadioGroup* channel = kit.channelChooser("Fractalplasmachankiezer");
    RandomizeButton(kit, "Fractalplasmarandomizeknop", "Fractalplasmaseedbox");
    kit.doAndPreview({"Fractalplasmaknop", "Do fractalplasma", "Fractalplasmapreviewknop", "Fractalplasmapreview"},
                     {.opcode = Opcode::FractalPlasma, .target = layer, .run = [channel](Engine& e, int target) {
                          const std::array<int, 4> seed = SeedBytes(e.GlobalSeed);
                          GenerateFractalPlasma(e, target, channel->itemIndex(), seed[0], seed[1], seed[2], seed[3]);
                      },
                      .bytes = {Bind("channel", channel), BindSeed(kit.page(), kit.engine())}});
}

void BuildCellsPage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Cellkiezer");
    RadioGroup* channel = kit.channelChooser("Cellchannelkiezer");
    QSlider* count = kit.trackBar("Cellaantalkiezer", "Cellaantalbox", "Amount of points", 1, 100, 14, true);
    QSlider* strength = kit.trackBar("Cellmulkiezer", "Cellmulbox", "Strength", 0, 255, 100, true);
    RandomizeButton(kit, "Cellrandomizeknop", "Cellseedbox");
    kit.doAndPreview({"Cellknop", "Do cells", "Cellpreviewknop", "Cellpreview"},
                     {.opcode = Opcode::Cells, .target = layer, .run = [channel, count, strength](Engine& e, int target) {
                          const std::array<int, 4> seed = SeedBytes(e.GlobalSeed);
                          GenerateCells(e, target, channel->itemIndex(), count->value(), strength->value(), seed[0],
                                        seed[1], seed[2], seed[3]);
                      },
                      .bytes = {Bind("channel", channel), Bind("points", count), Bind("strength", strength),
                                BindSeed(kit.page(), kit.engine())}});
}

}  // namespace zirvane::ui
