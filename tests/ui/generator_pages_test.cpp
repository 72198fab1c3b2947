// The generator pages: their controls as the window first shows them, Do and
// Preview on every page, the envmap type chooser, the Randomize buttons, the
// size chooser's message, the picture import and colour choosers, and a saved
// texture that reloads to the same pixels.
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>

#include "engine/core/clear_layer.h"
#include "engine/core/records.h"
#include "engine/undo/reset_and_undo.h"
#include "generators/generators.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

// The box layout of `page` that holds `widget` directly.
QBoxLayout* RowOf(QWidget* page, QWidget* widget)
{
    for (QBoxLayout* layout : page->findChildren<QBoxLayout*>())
        if (layout->indexOf(widget) >= 0)
            return layout;
    return nullptr;
}

class GeneratorPages : public FormTest {
protected:
    QString rawFile(const QString& name, int size, std::uint8_t fill = 0)
    {
        const QString path = folder.filePath(name);
        WriteFile(path, QByteArray(size, char(fill)));
        return path;
    }
    QRgb swatchPixel(const QString& name, int x, int y)
    {
        auto* swatch = find<QLabel>(name);
        return swatch ? swatch->pixmap().toImage().pixel(x, y) & 0xFFFFFFu : 0;
    }
    std::vector<PageCase<GeneratorPages>> cases();
    QTemporaryDir folder;
};

// The seeded pages run with the seed as it stands: 0x0A0B0C0D.
constexpr std::uint32_t kSeed = 0x0A0B0C0D;

std::vector<PageCase<GeneratorPages>> GeneratorPages::cases()
{
    return {
        {"Envmap normal", [](GeneratorPages& t) { t.choose("Envkiezer", 3); }, "EnvmapButton", "Envmappreviewknop",
         "Envmappreview", {4, 3, 0, 0, 0, 0, 0, 0, 0}, [](Engine& e) { GenerateEnvmap(e, 3, 0, 0, 0); }},
        {"Envmap size",
         [](GeneratorPages& t) {
             t.choose("Envkiezer", 1);
             t.choose("Envmapsoort", 1);
             t.choose("Envmapchankiezer", 2);
             t.slide("Envmapbar", 77);
         },
         "EnvmapButton", "Envmappreviewknop", "Envmappreview", {4, 1, 1, 2, 77, 0, 0, 0, 0},
         [](Engine& e) { GenerateEnvmap(e, 1, 1, 2, 77); }},
        {"Plasma",
         [](GeneratorPages& t) {
             t.choose("Plasmalayerkiezer", 2);
             t.choose("Plasmachannelkiezer", 1);
             t.slide("PlasmaXaantal", 3);
             t.slide("PlasmaYaantal", 5);
             t.slide("PlasmaXshift", 17);
             t.slide("PlasmaYshift", 200);
         },
         "Plasmaknop", "Plasmapreviewknop", "Plasmapreview", {2, 2, 3, 5, 17, 200, 0, 0, 1},
         [](Engine& e) { GeneratePlasma(e, 2, 1, 3, 5, 17, 200); }},
        {"Sub",
         [](GeneratorPages& t) {
             t.choose("Subplasmakiezer", 1);
             t.choose("Subplasmachankiezer", 2);
             t.choose("Subplasmablocksizekiezer", 1);
         },
         "Subplasmaknop", "Subplasmapreviewknop", "Subplasmapreview", {5, 1, 2, 8, 10, 11, 12, 13, 0},
         [](Engine& e) { GenerateSubplasma(e, 1, 2, 8, 10, 11, 12, 13); }},
        {"Fractal", [](GeneratorPages& t) { t.choose("Fractalplasmakiezer", 3); }, "Fractalplasmaknop",
         "Fractalplasmapreviewknop", "Fractalplasmapreview", {1, 3, 0, 0, 10, 11, 12, 13, 0},
         [](Engine& e) { GenerateFractalPlasma(e, 3, 0, 10, 11, 12, 13); }},
        {"Cells",
         [](GeneratorPages& t) {
             t.choose("Cellchannelkiezer", 1);
             t.slide("Cellaantalkiezer", 30);
             t.slide("Cellmulkiezer", 210);
         },
         "Cellknop", "Cellpreviewknop", "Cellpreview", {3, 0, 1, 30, 210, 10, 11, 12, 13},
         [](Engine& e) { GenerateCells(e, 0, 1, 30, 210, 10, 11, 12, 13); }},
    };
}

TEST_F(GeneratorPages, ControlsStartAtTheirDesignDefaults)
{
    struct Chooser {
        const char* name;
        const char* caption;
        QStringList items;
        int index;
    };
    const QStringList layers{"0", "1", "2", "3"}, channels{"R", "G", "B"};
    const Chooser choosers[] = {
        {"Envkiezer", "Select layer", {"0", "1", "2", "3 "}, 0},
        {"Envmapsoort", "Select type", {"Normal", "Size"}, 0},
        {"Envmapchankiezer", "Select channel", channels, 0},
        {"Plasmalayerkiezer", "Select layer", layers, 0},
        {"Plasmachannelkiezer", "Select channel", channels, 0},
        {"Picturekiezer", "Select layer", layers, 0},
        {"Subplasmakiezer", "Select layer", layers, 0},
        {"Subplasmachankiezer", "Select channel", channels, 0},
        {"Subplasmablocksizekiezer", "Select size", {"4", "8", "16", "32", "64", "128"}, 3},
        {"Fractalplasmakiezer", "Select layer", layers, 0},
        {"Fractalplasmachankiezer", "Select channel", channels, 0},
        {"Cellkiezer", "Select layer", layers, 0},
        {"Cellchannelkiezer", "Select channel", channels, 0},
    };
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(c.name);
        auto* group = find<RadioGroup>(c.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), c.caption);
        EXPECT_EQ(group->itemIndex(), c.index);
        for (int i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(group->item(i)->text(), c.items[i]);
        EXPECT_EQ(group->item(int(c.items.size())), nullptr);
    }
    // The size chooser is one column.
    auto* sizes = qobject_cast<QGridLayout*>(find<RadioGroup>("Subplasmablocksizekiezer")->layout());
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->columnCount(), 1);
    EXPECT_EQ(sizes->rowCount(), 6);

    struct Bar {
        const char* name;
        const char* box;
        int minimum, maximum, position;
        bool typable;
    };
    const Bar bars[] = {
        {"Envmapbar", "Envbox", 0, 255, 0, true},
        {"PlasmaXaantal", "PlasmaXbox", 1, 10, 1, false},
        {"PlasmaYaantal", "PlasmaYbox", 1, 10, 1, false},
        {"PlasmaXshift", "PlasmaXshiftbox", 0, 255, 0, false},
        {"PlasmaYshift", "PlasmaYshiftbox", 0, 255, 0, false},
        {"Cellaantalkiezer", "Cellaantalbox", 1, 100, 14, true},
        {"Cellmulkiezer", "Cellmulbox", 0, 255, 100, true},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        auto* bar = find<QSlider>(b.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), b.minimum);
        EXPECT_EQ(bar->maximum(), b.maximum);
        EXPECT_EQ(bar->value(), b.position);
        EXPECT_EQ(text(b.box), QString::number(b.position));
        EXPECT_EQ(find<QLineEdit>(b.box)->isReadOnly(), !b.typable);
        bar->setValue(b.maximum);  // the mirror follows, and nothing runs
        EXPECT_EQ(text(b.box), QString::number(b.maximum));
    }
    EXPECT_EQ(find<QSlider>("PlasmaXshift")->singleStep(), 0);
    EXPECT_EQ(find<QSlider>("PlasmaYshift")->singleStep(), 0);
    EXPECT_EQ(engine().FilterCount, 0);

    const std::pair<const char*, const char*> buttons[] = {
        {"EnvmapButton", "Do envmap"},
        {"Envmappreviewknop", "Preview"},
        {"Plasmaknop", "Do plasma"},
        {"Plasmapreviewknop", "Preview"},
        {"Picturekiesknop", "Select 1-bit picture"},
        {"Picturekleur0kiezer", "Select color 0"},
        {"Picturekleur1kiezer", "Select color 1"},
        {"Subplasmrandomizeknop", "Randomize"},
        {"Subplasmaknop", "Do subplasma"},
        {"Subplasmapreviewknop", "Preview"},
        {"Fractalplasmarandomizeknop", "Randomize"},
        {"Fractalplasmaknop", "Do fractalplasma"},
        {"Fractalplasmapreviewknop", "Preview"},
        {"Cellrandomizeknop", "Randomize"},
        {"Cellknop", "Do cells"},
        {"Cellpreviewknop", "Preview"},
    };
    expectCaptions(buttons);

    // "Picture" has no preview; its swatches start black and white, each left of its button.
    QWidget* picture = find<QPushButton>("Picturekiesknop")->parentWidget();
    EXPECT_TRUE(picture->findChildren<PreviewImage*>().isEmpty());
    EXPECT_EQ(find<QLabel>("Image1")->size(), QSize(60, 41));
    EXPECT_EQ(find<QLabel>("Image2")->size(), QSize(65, 41));
    EXPECT_EQ(swatchPixel("Image1", 30, 20), 0x000000u);
    EXPECT_EQ(swatchPixel("Image2", 30, 20), 0xFFFFFFu);
    for (const auto& [swatch, button] : {std::pair{"Image1", "Picturekleur0kiezer"}, {"Image2", "Picturekleur1kiezer"}}) {
        QBoxLayout* row = RowOf(picture, find<QLabel>(swatch));
        ASSERT_NE(row, nullptr) << swatch;
        EXPECT_EQ(row->direction(), QBoxLayout::LeftToRight);
        EXPECT_LT(row->indexOf(find<QLabel>(swatch)), row->indexOf(find<QPushButton>(button))) << swatch;
    }
}

TEST_F(GeneratorPages, DoRunsOnTheChosenLayerAndRecords)
{
    for (const auto& page : cases()) {
        SCOPED_TRACE(page.name);
        freshFilledWindow();
        engine().GlobalSeed = kSeed;
        page.setUp(*this);
        expectDoMatchesReference(page);
    }
}

TEST_F(GeneratorPages, PreviewShowsTheDoResultAndChangesNothing)
{
    for (const auto& page : cases()) {
        SCOPED_TRACE(page.name);
        const std::vector<Layer> before = freshFilledWindow();
        engine().GlobalSeed = kSeed;
        page.setUp(*this);
        expectPreviewChangesNothing(page.previewButton, before);
        expectPreviewShowsTheDo(page, before);  // the Do with the same seed
    }
}

TEST_F(GeneratorPages, EnvmapTypeEnablesTheChannelAndTheSize)
{
    auto* channel = find<RadioGroup>("Envmapchankiezer");
    auto* size = find<QSlider>("Envmapbar");
    ASSERT_TRUE(channel && size);
    EXPECT_FALSE(channel->isEnabled());
    EXPECT_FALSE(size->isEnabled());
    choose("Envmapsoort", 1);
    EXPECT_TRUE(channel->isEnabled());
    EXPECT_TRUE(size->isEnabled());
    choose("Envmapchankiezer", 1);
    size->setValue(200);
    choose("Envmapsoort", 0);
    EXPECT_FALSE(channel->isEnabled());
    EXPECT_FALSE(size->isEnabled());
    // Disabled, they keep their values and Do still passes them.
    click("EnvmapButton");
    EXPECT_EQ(list(), (std::vector<std::uint8_t>{4, 0, 0, 1, 200, 0, 0, 0, 0}));
    EXPECT_EQ(text("Envbox"), "200");
}

TEST_F(GeneratorPages, RandomizeButtonsDrawTheNextSeedAndRecordNothing)
{
    // The first press after start-up, with no timer tick: 346 + (130 << 16).
    click("Subplasmrandomizeknop");
    EXPECT_EQ(engine().GlobalSeed, 8520026u);
    click("Fractalplasmaknop");
    EXPECT_EQ(list(), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0x82, 0x01, 0x5A, 0}));

    // Every button draws from the one shared sequence and mixes in the stirred value.
    const char* buttons[] = {"Fractalplasmarandomizeknop", "Cellrandomizeknop", "Subplasmrandomizeknop"};
    Engine shadow;
    RandomizeSeed(shadow);
    for (const char* button : buttons) {
        form->Timer1Timer();
        StirSeed(shadow);
        RandomizeSeed(shadow);
        click(button);
        EXPECT_EQ(engine().GlobalSeed, shadow.GlobalSeed) << button;
    }
    EXPECT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(text("Edit1"), "1");
}

TEST_F(GeneratorPages, SizeChooserMessageAfterTheSixSizesInOrder)
{
    auto shown = [&] { return dialogs.messages.size(); };
    struct Case {
        std::vector<int> picks;
        std::size_t messages;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5}, 1},
        // Another pick in between leaves the count; the same size again is no change.
        {{0, 1, 3, 2, 5, 3, 4, 4, 5}, 1},
        // Picking 4 starts again.
        {{0, 1, 2, 0, 3, 4, 5}, 0},
        {{0, 1, 2, 0, 1, 2, 3, 4, 5}, 1},
        // After the message a fresh 4 is needed.
        {{0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5}, 1},
        {{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}, 2},
    };
    for (const Case& c : cases) {
        freshWindow();
        dialogs.messages.clear();
        for (int k : c.picks)
            choose("Subplasmablocksizekiezer", k);
        EXPECT_EQ(shown(), c.messages) << ::testing::PrintToString(c.picks);
        for (const auto& message : dialogs.messages) {
            EXPECT_EQ(message.text, "Geen pxw compleet zonder speciale vendrel feature :-)");
            EXPECT_EQ(message.title, "Bot");
            EXPECT_EQ(message.buttons, Dialogs::Buttons::Ok);
        }
    }
    EXPECT_EQ(engine().FilterCount, 0);
}

TEST_F(GeneratorPages, PictureImportPaintsTheFileInTheChosenColours)
{
    dialogs.colourAnswers = {QColor(0x10, 0x20, 0x30), QColor(0xA0, 0xB0, 0xC7)};
    click("Picturekleur0kiezer");
    click("Picturekleur1kiezer");
    EXPECT_EQ(engine().PictureColour0, 0x102030u);
    EXPECT_EQ(engine().PictureColour1, 0xA0B0C7u);
    EXPECT_EQ(swatchPixel("Image1", 0, 0), 0x102030u);
    EXPECT_EQ(swatchPixel("Image1", 59, 40), 0x102030u);
    EXPECT_EQ(swatchPixel("Image2", 64, 40), 0xA0B0C7u);

    QByteArray bytes(kPictureBytes, 0);
    bytes[0] = 0x01;   // pixel (0, 0)
    bytes[1] = char(0x80);  // pixel (15, 0)
    bytes[32] = 0x01;  // pixel (0, 1)
    const QString path = folder.filePath("picture.raw");
    ASSERT_NO_FATAL_FAILURE(WriteFile(path, bytes));
    choose("Picturekiezer", 2);
    dialogs.openAnswers = {path};
    click("Picturekiesknop");

    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "Raw files (*.raw)|*.RAW");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(engine().FilterListLength, 8201);
    EXPECT_EQ(engine().PictureCount, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(engine().FilterList.begin(), engine().FilterList.begin() + 9),
              (std::vector<std::uint8_t>{40, 2, 0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC7, 0}));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(engine().FilterList.data()) + 9, kPictureBytes), bytes);
    const Layer& layer = engine().pixels(2);
    EXPECT_EQ(layer[0], 0xA0B0C7u);
    EXPECT_EQ(layer[1], 0x102030u);
    EXPECT_EQ(layer[15], 0xA0B0C7u);
    EXPECT_EQ(layer[256], 0xA0B0C7u);
    EXPECT_EQ(layer[257], 0x102030u);
    EXPECT_EQ(engine().pixels(0), Layer{});

    // A cancelled colour dialog keeps the colour and the swatch.
    click("Picturekleur0kiezer");
    EXPECT_EQ(engine().PictureColour0, 0x102030u);
    EXPECT_EQ(swatchPixel("Image1", 5, 5), 0x102030u);
}

TEST_F(GeneratorPages, PictureImportRefusesAnythingButAWhole8192ByteFile)
{
    const QString files[] = {rawFile("short.raw", 8191, 0xFF), rawFile("long.raw", 8193, 0xFF),
                             rawFile("empty.raw", 0), folder.filePath("missing.raw"), folder.path()};
    FillLayers(engine());
    const std::vector<Layer> before = Layers(engine());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        dialogs.messages.clear();
        dialogs.openAnswers = {path};
        click("Picturekiesknop");
        expectMessages({{"File is not 8192 bytes!", "File error", Dialogs::Buttons::OkCancel}});
        EXPECT_EQ(engine().FilterListLength, 0);
        EXPECT_EQ(engine().PictureCount, 0);
        EXPECT_EQ(Layers(engine()), before);
    }
    // Cancelled: nothing at all.
    dialogs.messages.clear();
    click("Picturekiesknop");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterListLength, 0);
}

TEST_F(GeneratorPages, PictureImportIntoAFullListIsRefusedBeforeTheDialog)
{
    for (int i = 0; i < kMaxRecords; ++i)
        ClearLayer(engine(), 0);
    const int length = engine().FilterListLength;
    dialogs.openAnswers = {rawFile("ok.raw", kPictureBytes, 0xFF)};
    click("Picturekiesknop");
    expectMessages({{QString::fromStdString(*RefusalFor(engine(), Opcode::Picture)), "Error", Dialogs::Buttons::Ok}});
    EXPECT_TRUE(dialogs.openRequests.empty());
    EXPECT_EQ(engine().FilterListLength, length);
    EXPECT_EQ(engine().PictureCount, 0);
}

// Every generator page's Do, a picture among them: the saved file loads back
// to the same pixels, the same list and the seed of the last seeded record.
TEST_F(GeneratorPages, SavedTextureReloadsToTheSamePixels)
{
    dialogs.openAnswers = {rawFile("stripes.raw", kPictureBytes, 0x3C)};
    dialogs.colourAnswers = {QColor(200, 10, 60)};
    click("Picturekleur1kiezer");
    choose("Picturekiezer", 1);
    click("Picturekiesknop");
    for (const auto& page : cases()) {
        page.setUp(*this);
        click("Subplasmrandomizeknop");
        click(page.doButton);
    }
    ASSERT_EQ(engine().FilterCount, 7);
    const std::uint32_t seed = engine().GlobalSeed;
    expectSaveAndReloadRestores("generators.pxw", [&] {
        FillLayers(engine());
        click("Cellrandomizeknop");
    });
    EXPECT_EQ(engine().GlobalSeed, seed);
}

}  // namespace
}  // namespace zirvane::ui::testing
