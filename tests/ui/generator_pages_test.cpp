// The generator pages: the envmap type chooser, the Randomize buttons, the
// size chooser's message, and the picture import with its colour choosers.
#include <QBoxLayout>
#include <QLabel>

#include <optional>
#include <vector>

#include "engine/core/clear_layer.h"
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
    QRgb swatchPixel(const QString& name, int x, int y)
    {
        auto* swatch = find<QLabel>(name);
        return swatch ? swatch->pixmap().toImage().pixel(x, y) & 0xFFFFFFu : 0;
    }
};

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
    EXPECT_EQ(list(), FileRecord(Opcode::Envmap, {0, 0, 1, 200}));
    EXPECT_EQ(text("Envbox"), "200");
}

TEST_F(GeneratorPages, RandomizeButtonsDrawTheNextSeedAndRecordNothing)
{
    // The first press after start-up, with no timer tick: 346 + (130 << 16).
    click("Subplasmrandomizeknop");
    EXPECT_EQ(engine().GlobalSeed, 8520026u);
    click("Fractalplasmaknop");
    EXPECT_EQ(list(), FileRecord(Opcode::FractalPlasma, {0, 0, 0, 0, 0x82, 0x01, 0x5A}));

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

using ShownGeneratorPages = ShownFormTest;

// Each seeded page shows the seed its next Do records beside its Randomize,
// and takes a typed one as a Randomize would set it.
TEST_F(ShownGeneratorPages, SeedBoxesShowTheSeedTheNextDoRecordsAndTakeATypedOne)
{
    const char* boxes[] = {"Subplasmaseedbox", "Fractalplasmaseedbox", "Cellseedbox"};
    const auto expectShown = [&](std::uint32_t seed) {
        for (const char* box : boxes)
            EXPECT_EQ(text(box), QString::number(seed)) << box;
    };
    expectShown(0);
    click("Subplasmrandomizeknop");
    expectShown(8520026);
    // The timer stirs nothing the boxes show.
    form->Timer1Timer();
    expectShown(8520026);

    struct Typed {
        const char* text;
        std::optional<std::uint32_t> seed;  // nothing: put back
    };
    const Typed typings[] = {{"123456789", 123456789u}, {" 4294967295 ", 4294967295u}, {"0", 0u},
                             {"4294967296", {}},        {"-1", {}},                    {"12x", {}},
                             {"", {}},                  {"77", 77u}};
    auto* cells = find<QLineEdit>("Cellseedbox");
    for (const Typed& t : typings) {
        const std::uint32_t before = engine().GlobalSeed;
        cells->setFocus();
        cells->selectAll();
        QTest::keyClicks(cells, t.text);
        QTest::keyClick(cells, Qt::Key_Return);
        EXPECT_EQ(engine().GlobalSeed, t.seed.value_or(before)) << t.text;
        expectShown(engine().GlobalSeed);
    }
    EXPECT_EQ(engine().FilterCount, 0);
    click("Cellknop");
    EXPECT_EQ(list(), FileRecord(Opcode::Cells, {0, 0, 14, 100, 0, 0, 0, 77}));

    // A load installs the seeds its records carry, and the boxes show it.
    const std::vector<std::uint8_t> seeded =
        zirvane::testing::Pxw(1, {FileRecord(Opcode::FractalPlasma, {1, 0, 0, 1, 2, 3, 4})});
    WriteFile(path("seeded.pxw"), QByteArray(reinterpret_cast<const char*>(seeded.data()), qsizetype(seeded.size())));
    dialogs.openAnswers = {path("seeded.pxw")};
    click("Loadpxwknop");
    EXPECT_TRUE(dialogs.messages.empty());
    expectShown(0x01020304);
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

TEST_F(GeneratorPages, PictureSwatchesStartBlackAndWhiteEachLeftOfItsButton)
{
    QWidget* picture = find<QWidget>("PictureSheet");
    EXPECT_EQ(find<QLabel>("Image1")->size(), QSize(60, 41));
    EXPECT_EQ(find<QLabel>("Image2")->size(), QSize(65, 41));
    EXPECT_EQ(swatchPixel("Image1", 30, 20), 0x000000u);
    EXPECT_EQ(swatchPixel("Image2", 30, 20), 0xFFFFFFu);
    // On screen each has a thin frame, so the white one shows on the white page.
    for (const char* name : {"Image1", "Image2"}) {
        const QImage shown = find<QLabel>(name)->grab().toImage();
        const QRgb inside = swatchPixel(name, 30, 20);
        for (const QPoint edge : {QPoint(0, 0), QPoint(shown.width() - 1, 20), QPoint(30, shown.height() - 1)})
            EXPECT_NE(shown.pixel(edge) & 0xFFFFFFu, inside) << name << " at " << edge.x() << ", " << edge.y();
        EXPECT_EQ(shown.pixel(30, 20) & 0xFFFFFFu, inside) << name;
    }
    for (const auto& [swatch, button] : {std::pair{"Image1", "Picturekleur0kiezer"}, {"Image2", "Picturekleur1kiezer"}}) {
        QBoxLayout* row = RowOf(picture, find<QLabel>(swatch));
        ASSERT_NE(row, nullptr) << swatch;
        EXPECT_EQ(row->direction(), QBoxLayout::LeftToRight);
        EXPECT_LT(row->indexOf(find<QLabel>(swatch)), row->indexOf(find<QPushButton>(button))) << swatch;
    }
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
    const QString raw = path("picture.raw");
    ASSERT_NO_FATAL_FAILURE(WriteFile(raw, bytes));
    choose("Picturekiezer", 2);
    dialogs.openAnswers = {raw};
    click("Picturekiesknop");

    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "Pictures (*.raw *.png *.bmp *.jpg *.gif *.pbm *.pgm)|"
                                              "*.RAW;*.PNG;*.BMP;*.JPG;*.JPEG;*.GIF;*.PBM;*.PGM");
    EXPECT_EQ(dialogs.openRequests[0].moreFilters,
              (QStringList{"Raw files (*.raw)|*.RAW",
                           "Images (*.png *.bmp *.jpg *.jpeg *.gif *.pbm *.pgm)|"
                           "*.PNG;*.BMP;*.JPG;*.JPEG;*.GIF;*.PBM;*.PGM"}));
    EXPECT_EQ(dialogs.openRequests[0].initialType, 0);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(engine().FilterListLength, 8201);
    EXPECT_EQ(engine().PictureCount, 1);
    EXPECT_EQ(RecordAt(engine(), 0), MakeRecord(Opcode::Picture, {2, 0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC7}));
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

// The Open dialog starts on "Pictures", and then on whichever type was last chosen in it.
TEST_F(GeneratorPages, PictureDialogOpensOnTheFileTypeLastChosen)
{
    const QString raw = rawFile("ok.raw", kPictureBytes, 0x0F);
    dialogs.openAnswers = {raw, std::nullopt, raw, raw};
    dialogs.openTypeAnswers = {2, 1, 1, 0};
    for (int i = 0; i < 4; ++i)
        click("Picturekiesknop");
    ASSERT_EQ(dialogs.openRequests.size(), 4u);
    // Its first opening, after images were chosen, after a cancel (which changes nothing), after raw files.
    const int initial[] = {0, 2, 2, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialogs.openRequests[i].initialType, initial[i]) << i;
    EXPECT_EQ(dialogs.lastFileType("Picture"), 0);
    EXPECT_EQ(engine().PictureCount, 3);
}

TEST_F(GeneratorPages, PictureImportRefusesAnythingButAWhole8192ByteFile)
{
    // A file that cannot be read at all says why below the design's message.
    const std::pair<QString, QString> files[] = {
        {rawFile("short.raw", 8191, 0xFF), "File is not 8192 bytes!"},
        {rawFile("long.raw", 8193, 0xFF), "File is not 8192 bytes!"},
        {rawFile("empty.raw", 0), "File is not 8192 bytes!"},
        {path("missing.raw"), "File is not 8192 bytes!\nNo such file"},
        {folder.path(), "File is not 8192 bytes!\nIs a folder"},
    };
    FillLayers(engine());
    const std::vector<Layer> before = Layers(engine());
    for (const auto& [file, message] : files) {
        SCOPED_TRACE(file.toStdString());
        dialogs.messages.clear();
        dialogs.openAnswers = {file};
        click("Picturekiesknop");
        expectMessages({{message, "File error", Dialogs::Buttons::OkCancel}});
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

}  // namespace
}  // namespace zirvane::ui::testing
