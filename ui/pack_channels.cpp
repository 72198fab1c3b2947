#include "ui/pack_channels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/dialogs.h"

namespace zirvane::ui {
namespace {

constexpr const char* kTitle = "Pack channels";

// The format chooser's items, in the order of the Save .TGA dialog's file types.
constexpr OutputFormat kFormats[] = {OutputFormat::Targa, OutputFormat::Png, OutputFormat::Dds};
// The DDS chooser's items after its first, which names none: BC1, or BC3 with alpha.
constexpr DdsEncoding kEncodings[] = {DdsEncoding::Bc1, DdsEncoding::Bc3, DdsEncoding::Bc4, DdsEncoding::Bc5,
                                      DdsEncoding::Rgba8};
constexpr PixelChannel kChannels[] = {PixelChannel::Red, PixelChannel::Green, PixelChannel::Blue, PixelChannel::Luma};

QComboBox* Chooser(const QString& name, const QStringList& items, const QString& tip)
{
    auto* chooser = new QComboBox;
    chooser->setObjectName(name);
    chooser->addItems(items);
    chooser->setToolTip(tip);
    return chooser;
}

template <class T, std::size_t N>
int IndexOf(const T (&items)[N], T item)
{
    return int(std::find(std::begin(items), std::end(items), item) - std::begin(items));
}

}  // namespace

PackChannelsWindow::PackChannelsWindow(Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName("Packchannelsform");
    setWindowTitle(kTitle);
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    column->addLayout(grid);

    const char* names[] = {"red", "green", "blue", "alpha"};
    const char* captions[] = {"Red", "Green", "Blue", "Alpha"};
    const QStringList layerItems{"Layer 0", "Layer 1", "Layer 2", "Layer 3"};
    for (int c = 0; c < 4; ++c) {
        const QString name = QString("Pack") + names[c];
        const bool alpha = c == 3;
        grid->addWidget(new QLabel(captions[c]), c, 0);
        layers_[c] = Chooser(name + "layer", alpha ? QStringList{"None"} + layerItems : layerItems,
                             alpha ? "The layer alpha comes from; with none it is 255"
                                   : QString("The layer %1 comes from").arg(QString(names[c])));
        channels_[c] = Chooser(name + "channel", {"R", "G", "B", "Luma"},
                               "The layer's channel, or its luma (77 R + 150 G + 29 B) >> 8");
        grid->addWidget(layers_[c], c, 1);
        grid->addWidget(channels_[c], c, 2);
    }
    grid->addWidget(new QLabel("Format"), 4, 0);
    format_ = Chooser("Packformatkiezer", {"Targa", "PNG", "DDS"},
                      "The file the image is saved as; a name typed with another extension decides");
    grid->addWidget(format_, 4, 1, 1, 2);
    grid->addWidget(new QLabel("DDS blocks"), 5, 0);
    dds_ = Chooser("Packddskiezer", {"BC1, BC3 with alpha", "BC1", "BC3", "BC4 (red)", "BC5 (red, green)", "RGBA8"},
                   "How a DDS file holds the image, always with every mip level");
    grid->addWidget(dds_, 5, 1, 1, 2);
    srgb_ = new QCheckBox("sRGB");
    srgb_->setObjectName("Packsrgb");
    srgb_->setToolTip("Marks a BC1, BC3 or RGBA8 file as sRGB and filters its mip levels in linear light");
    grid->addWidget(srgb_, 6, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    auto* save = new QPushButton("Save…");
    save->setObjectName("Packsaveknop");
    save->setToolTip("Asks for a file name and saves the packed image");
    save->setDefault(true);
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("Packcancelknop");
    cancel->setToolTip("Closes this window and saves nothing");
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    for (QComboBox* chooser : {layers_[3], format_, dds_})
        connect(chooser, &QComboBox::currentIndexChanged, this, &PackChannelsWindow::follow);
    setChoice({LayerColours(0), false, OutputFormat::Png});
}

ImageExport PackChannelsWindow::choice() const
{
    const auto source = [&](int c, int layer) { return LayerChannel{layer, kChannels[channels_[c]->currentIndex()]}; };
    ImageExport choice{{source(0, layers_[0]->currentIndex()), source(1, layers_[1]->currentIndex()),
                        source(2, layers_[2]->currentIndex()), std::nullopt},
                       false,
                       kFormats[format_->currentIndex()]};
    if (layers_[3]->currentIndex() > 0)
        choice.packing.alpha = source(3, layers_[3]->currentIndex() - 1);
    if (dds_->currentIndex() > 0)
        choice.dds = kEncodings[dds_->currentIndex() - 1];
    choice.srgb = srgb_->isChecked() && HasSrgbForm(choice.dds.value_or(DefaultDdsEncoding(choice)));
    return choice;
}

void PackChannelsWindow::setChoice(const ImageExport& choice)
{
    const LayerChannel* sources[] = {&choice.packing.red, &choice.packing.green, &choice.packing.blue};
    for (int c = 0; c < 3; ++c) {
        layers_[c]->setCurrentIndex(sources[c]->layer);
        channels_[c]->setCurrentIndex(IndexOf(kChannels, sources[c]->channel));
    }
    layers_[3]->setCurrentIndex(choice.packing.alpha ? choice.packing.alpha->layer + 1 : 0);
    channels_[3]->setCurrentIndex(choice.packing.alpha ? IndexOf(kChannels, choice.packing.alpha->channel) : 0);
    format_->setCurrentIndex(IndexOf(kFormats, choice.format));
    dds_->setCurrentIndex(choice.dds ? IndexOf(kEncodings, *choice.dds) + 1 : 0);
    srgb_->setChecked(choice.srgb);
    follow();
}

void PackChannelsWindow::follow()
{
    channels_[3]->setEnabled(layers_[3]->currentIndex() > 0);
    const ImageExport chosen = choice();
    const bool dds = chosen.format == OutputFormat::Dds;
    dds_->setEnabled(dds);
    srgb_->setEnabled(dds && HasSrgbForm(chosen.dds.value_or(DefaultDdsEncoding(chosen))));
}

void PackChannelsWindow::accept()
{
    const ImageExport chosen = choice();
    if (const ExportProblem problem = CheckImageExport(InFormat(chosen, chosen.format));
        problem != ExportProblem::None) {
        dialogs_.message(ExportProblemText(problem), kTitle, Dialogs::Buttons::Ok);
        return;
    }
    QDialog::accept();
}

}  // namespace zirvane::ui
