#include "ui/file_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFrame>

#include "engine/core/layers_at.h"
#include "ui/pagekit.h"

namespace zirvane::ui {

QStringList ExampleTextures()
{
    QStringList folders{QCoreApplication::applicationDirPath() + "/../share/zirvane/examples"};
#ifdef ZIRVANE_EXAMPLES_DIR
    folders << QString::fromUtf8(ZIRVANE_EXAMPLES_DIR);
#endif
    for (const QString& folder : folders) {
        const QDir dir(folder);
        QStringList paths;
        for (const QString& name : dir.entryList({"*.pxw"}, QDir::Files, QDir::Name))
            paths << dir.filePath(name);
        if (!paths.isEmpty())
            return paths;
    }
    return {};
}

namespace {

// Everything the page offers beyond the design, in the free space under the
// designed controls: a rule, then the additions a row at a time, two to a row
// where they fit. New File page controls go here, never between the designed ones.
void BuildFileAdditions(PageKit& kit, FilePage& page)
{
    auto* rule = new QFrame;
    rule->setObjectName("Fileadditionsrule");
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    kit.add(rule);

    // The window writes the texture's name and modified mark here; beside it
    // the texture's list of operations opens.
    kit.beginRow(PageKit::Row::SharedWidth);
    page.Documentlabel = kit.label(QString());
    page.Documentlabel->setObjectName("Documentlabel");
    page.Operationsknop = kit.button("Operationsknop", "Operations…");
    page.Operationsknop->setToolTip("Shows the texture's operations, to see, edit, move or take out any step (Ctrl+L)");
    kit.endRow();

    page.Examplekiezer = new QComboBox;
    page.Examplekiezer->setObjectName("Examplekiezer");
    for (const QString& path : ExampleTextures())
        page.Examplekiezer->addItem(ExampleTitle(path), path);
    page.Examplekiezer->setPlaceholderText(page.Examplekiezer->count() ? "Examples" : "No examples found");
    page.Examplekiezer->setCurrentIndex(-1);
    page.Examplekiezer->setEnabled(page.Examplekiezer->count() > 0);
    page.Examplekiezer->setToolTip("Loads one of the example textures");
    // The window fills it from the settings.
    page.Recentkiezer = new QComboBox;
    page.Recentkiezer->setObjectName("Recentkiezer");
    page.Recentkiezer->setToolTip("Loads one of the files last opened or saved");
    // Side by side, each as wide as half the page whatever its items: the
    // page's free space is short.
    for (QComboBox* list : {page.Examplekiezer, page.Recentkiezer}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(6);
    }
    kit.beginRow(PageKit::Row::SharedWidth);
    kit.add(page.Examplekiezer);
    kit.add(page.Recentkiezer);
    kit.endRow();

    kit.beginRow(PageKit::Row::SharedWidth);
    page.Exportallknop = kit.button("Exportallknop", "Export all layers");
    page.Normalmapknop = kit.button("Normalmapknop", "Normal map…");
    page.Packchannelsknop = kit.button("Packchannelsknop", "Pack channels…");
    kit.endRow();
    page.Exportallknop->setToolTip("Saves every layer to a file of its own, NAME_0 to NAME_3, as Targa, PNG or DDS");
    page.Normalmapknop->setToolTip("Saves a normal map of the layer chosen above, its height read from the "
                                   "channel below: PNG, Targa, or DDS of BC5 blocks");
    page.Packchannelsknop->setToolTip("Saves one image whose red, green, blue and alpha each come from any "
                                      "layer's channel, as Targa, PNG or DDS");
    page.Normalmapchannelkiezer =
        kit.radioGroup("Normalmapchannelkiezer", "Normal map height", {"R", "G", "B", "Luma"}, 3, 4);
    kit.beginRow();
    page.Normalmapstrengthkiezer = kit.upDown("Normalmapstrengthkiezer", QString(), "Strength", 1, 255, 4);
    page.Normalmapstrengthkiezer->setToolTip("How steep the normal map makes the height's slopes");
    page.Normalmapdirectx = new QCheckBox("DirectX");
    page.Normalmapdirectx->setObjectName("Normalmapdirectx");
    page.Normalmapdirectx->setToolTip("Green points down the image, as DirectX reads it; else up, as OpenGL does");
    kit.add(page.Normalmapdirectx);
    page.Normalmap16bit = new QCheckBox("16-bit PNG");
    page.Normalmap16bit->setObjectName("Normalmap16bit");
    page.Normalmap16bit->setToolTip("A PNG normal map with 16 bits a channel, worked out in double; Targa and DDS "
                                    "hold 8");
    kit.add(page.Normalmap16bit);
    kit.endRow();

    kit.beginRow();
    kit.label("Export size")->setObjectName("Exportsizelabel");
    page.Exportsizekiezer = new QComboBox;
    page.Exportsizekiezer->setObjectName("Exportsizekiezer");
    for (int side : kRenderSides)
        page.Exportsizekiezer->addItem(QString("%1 x %1").arg(side), side);
    page.Exportsizekiezer->setToolTip("The size Save .TGA, Export all layers, Normal map… and Pack channels… write: "
                                      "the texture rendered again from its operations at that size, not scaled up");
    kit.add(page.Exportsizekiezer);
    kit.endRow();
}

}  // namespace

QString ExampleTitle(const QString& texture)
{
    const QFileInfo file(texture);
    QFile listing(file.dir().filePath(file.completeBaseName() + ".pxt"));
    if (listing.open(QIODevice::ReadOnly)) {
        // A short first line is all the title needs; a long one is no title.
        const QString first = QString::fromUtf8(listing.readLine(200)).trimmed();
        static const QRegularExpression title("^#\\s*([^:]+):");
        if (const QRegularExpressionMatch match = title.match(first); match.hasMatch())
            return match.captured(1).trimmed();
    }
    return file.completeBaseName();
}

FilePage BuildFilePage(PageKit& kit)
{
    FilePage page{};
    page.Loadpxwknop = kit.button("Loadpxwknop", "Load");
    page.Button1 = kit.button("Button1", "Save");
    page.Savetgaknop = kit.button("Savetgaknop", "Save .TGA");
    page.Savetgakiezer = kit.layerChooser("Savetgakiezer", "Select layer", 0, 2);
    page.newpxwknop = kit.button("newpxwknop", "Reset (new texture)");
    page.Button2 = kit.button("Button2", "About");
    page.Button2->setToolTip("Who made Zirvane, and the terms for the textures you make");
    page.Lovelabel = kit.label(QString());
    page.Lovelabel->setObjectName("Lovelabel");
    QFont love("Arial");
    love.setPixelSize(40);
    page.Lovelabel->setFont(love);
    BuildFileAdditions(kit, page);
    return page;
}

}  // namespace zirvane::ui
