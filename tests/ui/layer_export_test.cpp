// Layer export as Targa, PNG and DDS: the typed extension decides, the file
// type chosen in the save dialog names one not typed; "Export all layers" to
// NAME_0 ... NAME_3, and the normal-map export as 8- and 16-bit PNG, Targa
// and BC5 DDS; at a larger Export size, every export the texture rendered again
// at that size.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>

#include <memory>

#include "engine/formats/dds.h"
#include "engine/formats/layer_image.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/replay_at.h"
#include "distort/distort.h"
#include "generators/generators.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

class Export : public FormTest {
protected:
    Export() { FillLayers(engine(), 0); }
};

TEST_F(Export, TheTypedExtensionDecidesTheFormatAndTheFileTypeOnlyNamesAMissingOne)
{
    choose("Savetgakiezer", 1);
    const Layer& layer = engine().pixels(1);
    struct Case { QString typed; int type; QString written; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {"layer.png", 1, "layer.png", PngBytes(layer)},
        {"layer.tga", 0, "layer.tga", TargaBytes(layer)},
        {"png-typed.tga", 1, "png-typed.tga", TargaBytes(layer)},  // the name, not the type
        {"tga-typed.PNG", 0, "tga-typed.PNG", PngBytes(layer)},
        {"typed.dds", 0, "typed.dds", LayerImageBytes(layer, OutputFormat::Dds)},
        {"bare", 1, "bare.png", PngBytes(layer)},
        {"bare", 0, "bare.tga", TargaBytes(layer)},
        {"bare", 2, "bare.dds", DdsBytes(RgbaOfLayer(layer), DdsEncoding::Bc1, false)},  // BC1
        {"dds-typed.png", 2, "dds-typed.png", PngBytes(layer)},
    };
    for (const Case& c : cases) {
        dialogs.saveAnswers = {path(c.typed)};
        dialogs.saveTypeAnswers = {c.type};
        click("Savetgaknop");
        EXPECT_EQ(bytesOf(c.written), c.bytes) << c.typed.toStdString() << " " << c.type;
    }
    ASSERT_EQ(dialogs.saveRequests.size(), std::size(cases));
    EXPECT_EQ(dialogs.saveRequests[0].filter, "Targa files (*.tga)|*.TGA");
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, "tga");
    EXPECT_EQ(dialogs.saveRequests[0].moreFilters, (QStringList{"PNG files (*.png)|*.PNG", "DDS files (*.dds)|*.DDS"}));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterCount, 0);

    // A typed extension of no format is refused with the list of formats.
    dialogs.saveAnswers = {path("photo.jpg"), path("photo.jpg")};
    dialogs.saveTypeAnswers = {1, 0};
    click("Savetgaknop");
    click("Exportallknop");
    const Dialogs::Buttons okCancel = Dialogs::Buttons::OkCancel;
    expectMessages({{"unknown output extension \".jpg\": use .tga, .png or .dds", "File error", okCancel},
                    {"unknown output extension \".jpg\": use .tga, .png or .dds", "File error", okCancel}});
    EXPECT_FALSE(QFile::exists(path("photo.jpg")));
    EXPECT_FALSE(QFile::exists(path("photo_0.jpg")));
}

TEST_F(Export, ExportAllLayersWritesFourNumberedFiles)
{
    dialogs.saveAnswers = {path("tex.png"), path("tex.tga"), path("typed.tga"), path("bare"), path("blocks")};
    dialogs.saveTypeAnswers = {1, 0, 1, 1, 2};
    for (int i = 0; i < 5; ++i)
        click("Exportallknop");
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const QString n = "_" + QString::number(layer);
        EXPECT_EQ(bytesOf("tex" + n + ".png"), PngBytes(engine().pixels(layer))) << layer;
        EXPECT_EQ(bytesOf("tex" + n + ".tga"), TargaBytes(engine().pixels(layer))) << layer;
        EXPECT_EQ(bytesOf("typed" + n + ".tga"), TargaBytes(engine().pixels(layer))) << layer;
        EXPECT_EQ(bytesOf("bare" + n + ".png"), PngBytes(engine().pixels(layer))) << layer;
        EXPECT_EQ(bytesOf("blocks" + n + ".dds"), DdsBytes(RgbaOfLayer(engine().pixels(layer)), DdsEncoding::Bc1, false))
            << layer;
    }
    EXPECT_TRUE(dialogs.questions.empty());

    // Files that are there already are replaced only when the user agrees.
    const std::vector<std::uint8_t> old = bytesOf("tex_2.tga");
    engine().pixels(2).fill(0x123456);
    dialogs.saveAnswers = {path("tex.tga"), path("tex.tga")};
    dialogs.askAnswers = {false, true};
    click("Exportallknop");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, "Some of the files tex_0.tga to tex_3.tga exist already. Replace them?");
    EXPECT_FALSE(dialogs.questionsYesByDefault[0]);  // replacing files is no reflex
    EXPECT_EQ(bytesOf("tex_2.tga"), old);
    click("Exportallknop");
    EXPECT_EQ(bytesOf("tex_2.tga"), TargaBytes(engine().pixels(2)));

    // A folder that does not exist: one message, not four.
    dialogs.saveAnswers = {path("no such folder/tex.tga")};
    click("Exportallknop");
    expectMessages({{"File creation failed!\nNo such folder", "File error", Dialogs::Buttons::OkCancel}});
}

TEST_F(Export, NormalMapOfTheChosenLayerAndChannelRecordsNothing)
{
    choose("Savetgakiezer", 3);
    choose("Normalmapchannelkiezer", 1);
    find<QSpinBox>("Normalmapstrengthkiezer")->setValue(9);
    find<QCheckBox>("Normalmapdirectx")->setChecked(true);
    dialogs.saveAnswers = {path("normals.png"), std::nullopt};
    click("Normalmapknop");
    click("Normalmapknop");  // cancelled

    ASSERT_EQ(dialogs.saveRequests.size(), 2u);
    EXPECT_EQ(dialogs.saveRequests[0].filter, "PNG files (*.png)|*.PNG");
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, "png");
    EXPECT_EQ(dialogs.saveRequests[0].moreFilters,
              (QStringList{"Targa files (*.tga)|*.TGA", "DDS files (*.dds)|*.DDS"}));
    const auto normals = std::make_unique<Layer>(NormalMap(engine().pixels(3), {HeightSource::Green, 9, true}));
    EXPECT_EQ(bytesOf("normals.png"), PngBytes(*normals));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_EQ(engine().FilterListLength, 0);

    // Defaults: luma, strength 4, OpenGL.
    choose("Savetgakiezer", 0);
    find<QCheckBox>("Normalmapdirectx")->setChecked(false);
    choose("Normalmapchannelkiezer", 3);
    find<QSpinBox>("Normalmapstrengthkiezer")->setValue(4);
    dialogs.saveAnswers = {path("luma.png")};
    click("Normalmapknop");
    EXPECT_EQ(bytesOf("luma.png"), PngBytes(NormalMap(engine().pixels(0), {})));

    // A file that cannot be written is reported as every export's failure is.
    dialogs.saveAnswers = {path("no/such/folder/n.png")};
    click("Normalmapknop");
    expectMessages({{"File creation failed!\nNo such folder", "File error", Dialogs::Buttons::OkCancel}});
}

TEST_F(Export, NormalMapsIn16BitPngTargaAndBc5Dds)
{
    choose("Savetgakiezer", 2);
    choose("Normalmapchannelkiezer", 0);
    find<QSpinBox>("Normalmapstrengthkiezer")->setValue(7);
    const NormalMapSettings settings{HeightSource::Red, 7, false};
    const Layer& layer = engine().pixels(2);
    struct Case { bool sixteen; QString typed; int type; QString written; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {true, "n16.png", 0, "n16.png", NormalMapPng16Bytes(layer, settings)},
        {true, "bare16", 0, "bare16.png", NormalMapPng16Bytes(layer, settings)},
        {false, "n8.png", 0, "n8.png", NormalMapBytes(layer, settings, OutputFormat::Png)},
        {false, "n.dds", 0, "n.dds", NormalMapDdsBytes(layer, settings)},
        {false, "bare", 2, "bare.dds", NormalMapDdsBytes(layer, settings)},
        {false, "bare", 1, "bare.tga", NormalMapBytes(layer, settings, OutputFormat::Targa)},
        // 16 bits are a PNG's: a DDS is BC5 and a Targa 8 bits whatever the choice.
        {true, "d16.dds", 0, "d16.dds", NormalMapDdsBytes(layer, settings)},
        {true, "t16.tga", 0, "t16.tga", NormalMapBytes(layer, settings, OutputFormat::Targa)},
    };
    for (const Case& c : cases) {
        find<QCheckBox>("Normalmap16bit")->setChecked(c.sixteen);
        dialogs.saveAnswers = {path(c.typed)};
        dialogs.saveTypeAnswers = {c.type};
        click("Normalmapknop");
        EXPECT_EQ(bytesOf(c.written), c.bytes) << c.typed.toStdString() << " " << c.sixteen;
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_EQ(engine().FilterListLength, 0);
}

TEST_F(Export, AtALargerExportSizeEveryExportIsTheTextureRenderedAgainAtThatSize)
{
    GeneratePlasma(engine(), 1, 0, 3, 2, 0, 0);
    GenerateCells(engine(), 2, 1, 9, 70, 0, 0, 0, 77);
    TwirlLayer(engine(), 2, 40);
    const std::vector<std::uint8_t> file = TextureFileBytes(engine());
    const std::array<Layer, kLayerCount> before = {engine().pixels(0), engine().pixels(1), engine().pixels(2),
                                                   engine().pixels(3)};
    auto* size = find<QComboBox>("Exportsizekiezer");
    size->setCurrentIndex(size->findData(512));
    const std::optional<LayersAt> at = ReplayTextureAt(file, 512);
    ASSERT_TRUE(at);
    const auto layer = [&](int l) { return LayerView(at->pixels(l), 512); };

    choose("Savetgakiezer", 2);
    dialogs.saveAnswers = {path("big.tga"), path("all.png"), path("normals.png")};
    dialogs.saveTypeAnswers = {0, 1, 0};
    click("Savetgaknop");
    click("Exportallknop");
    click("Normalmapknop");
    EXPECT_EQ(bytesOf("big.tga"), TargaBytes(layer(2)));
    for (int l = 0; l < kLayerCount; ++l)
        EXPECT_EQ(bytesOf("all_" + QString::number(l) + ".png"), PngBytes(layer(l))) << l;
    EXPECT_EQ(bytesOf("normals.png"), NormalMapBytes(layer(2), {}, OutputFormat::Png));
    EXPECT_NE(TargaBytes(layer(2)), TargaBytes(engine().pixels(2)));

    // The window stays at 256: its layers and list are as they were.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(TextureFileBytes(engine()), file);
    for (int l = 0; l < kLayerCount; ++l)
        EXPECT_EQ(engine().pixels(l), before[std::size_t(l)]) << l;

    // Back at 256 the window's own layers are written.
    size->setCurrentIndex(size->findData(256));
    dialogs.saveAnswers = {path("small.tga")};
    click("Savetgaknop");
    EXPECT_EQ(bytesOf("small.tga"), TargaBytes(engine().pixels(2)));
}

}  // namespace
}  // namespace zirvane::ui::testing
