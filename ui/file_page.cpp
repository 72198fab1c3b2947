#include "ui/file_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

FilePage BuildFilePage(PageKit& kit)
{
    FilePage page{};
    page.Loadpxwknop = kit.button("Loadpxwknop", "Load");
    page.Examplekiezer = new QComboBox;
    page.Examplekiezer->setObjectName("Examplekiezer");
    for (const QString& path : ExampleTextures())
        page.Examplekiezer->addItem(QFileInfo(path).completeBaseName(), path);
    page.Examplekiezer->setPlaceholderText(page.Examplekiezer->count() ? "Examples" : "No examples found");
    page.Examplekiezer->setCurrentIndex(-1);
    page.Examplekiezer->setEnabled(page.Examplekiezer->count() > 0);
    kit.add(page.Examplekiezer);
    page.Button1 = kit.button("Button1", "Save");
    page.Savetgaknop = kit.button("Savetgaknop", "Save .TGA");
    page.Savetgakiezer = kit.layerChooser("Savetgakiezer", "Select layer", 0, 2);
    page.Exportallknop = kit.button("Exportallknop", "Export all layers");
    page.Normalmapchannelkiezer =
        kit.radioGroup("Normalmapchannelkiezer", "Normal map height", {"R", "G", "B", "Luma"}, 3, 4);
    kit.beginRow();
    page.Normalmapstrengthkiezer = kit.upDown("Normalmapstrengthkiezer", QString(), "Strength", 1, 255, 4);
    page.Normalmapdirectx = new QCheckBox("DirectX");
    page.Normalmapdirectx->setObjectName("Normalmapdirectx");
    page.Normalmapdirectx->setToolTip("Green points down the image, as DirectX reads it; else up, as OpenGL does");
    kit.add(page.Normalmapdirectx);
    kit.endRow();
    page.Normalmapknop = kit.button("Normalmapknop", "Normal map…");
    page.newpxwknop = kit.button("newpxwknop", "Reset (new texture)");
    page.Button2 = kit.button("Button2", "About");
    page.Lovelabel = kit.label(QString());
    page.Lovelabel->setObjectName("Lovelabel");
    QFont love("Arial");
    love.setPixelSize(40);
    page.Lovelabel->setFont(love);
    return page;
}

}  // namespace zirvane::ui
