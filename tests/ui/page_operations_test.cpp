// Every operation page driven through its controls, against the same
// operation called directly: its Do on the chosen layers with its record and
// cursor, its Preview, and a saved texture that reloads to the same pixels.
#include <QApplication>

#include <gmock/gmock.h>

#include "colour/colour.h"
#include "distort/distort.h"
#include "engine/core/clear_layer.h"
#include "generators/generators.h"
#include "layerops/layerops.h"
#include "ui/operations_window.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

// The seeded pages run with the seed as it stands: 0x0A0B0C0D.
constexpr std::uint32_t kSeed = 0x0A0B0C0D;
// The distortions and blurs see smoother layers: the fill with 9 bits dropped.
constexpr int kSmooth = 9;
constexpr std::uint8_t kPictureFill = 0x3C;

// The cursor at every write of the count box, which an operation makes from
// inside its run (the direction blur's inner blur passes write it too).
auto EveryCountUnder(int cursor)
{
    return ::testing::AllOf(::testing::Not(::testing::IsEmpty()), ::testing::Each(cursor));
}

class EveryPage : public FormTest {
protected:
    // One operation page driven through its controls, and the same operation called directly.
    struct PageCase {
        const char* name;
        std::function<void(EveryPage&)> setUp;  // sets the page's controls
        const char* doButton;
        const char* previewButton;  // nullptr: the page has none
        const char* previewImage;
        std::vector<std::uint8_t> record;  // what the Do records; byte 1 is the layer it writes
        std::function<void(Engine&)> reference;
        int fillShift = 7;   // the layers it works on hold FillLayers(fillShift)
        bool busyDo = true;  // the Do runs under the busy cursor
    };
    std::vector<PageCase> cases();

    // Clicks a case's Do after its setUp on layers filled by FillLayers: the
    // list holds just its record, the count box shows 1, and every layer is
    // what the case's operation, called directly, makes of the same fill.
    void expectDoMatchesReference(const PageCase& page)
    {
        click(page.doButton);
        EXPECT_EQ(list(), page.record);
        EXPECT_EQ(text("Edit1"), "1");
        expectLayers(ReferenceLayers(page.reference, page.fillShift));
        const int target = page.record[1];
        EXPECT_EQ(form->layerView(target).pixel(9, 3), 0xFF000000u | engine().pixels(target)[3 * kSide + 9]);
    }
    // Clicks a Preview: the layers stay as `before`, nothing is recorded and the count box stays at 0.
    void expectPreviewChangesNothing(const QString& previewButton, const std::vector<Layer>& before)
    {
        click(previewButton);
        EXPECT_EQ(Layers(engine()), before);
        EXPECT_EQ(engine().FilterCount, 0);
        EXPECT_EQ(engine().FilterListLength, 0);
        EXPECT_EQ(text("Edit1"), "0");
    }
    // Clicks a case's Do after its Preview: the Do changes its target layer
    // from `before`, and the 128 x 128 preview shows every second pixel of the
    // result in both directions.
    void expectPreviewShowsTheDo(const PageCase& page, const std::vector<Layer>& before)
    {
        click(page.doButton);
        const int target = page.record[1];
        EXPECT_NE(engine().pixels(target), before[target]);
        const QImage& image = find<PreviewImage>(page.previewImage)->image();
        ASSERT_EQ(image.size(), QSize(128, 128));
        for (int i = 0; i < 128; ++i)
            for (int j = 0; j < 128; ++j)
                ASSERT_EQ(image.pixel(j, i) & 0xFFFFFFu, engine().pixels(target)[2 * i * kSide + 2 * j])
                    << "preview (" << j << ", " << i << ")";
    }
    // Saves the texture through the File page, lets `spoil` change the layers,
    // and loads the file back: no message, the same list and the same pixels.
    void expectSaveAndReloadRestores(const QString& fileName, const std::function<void()>& spoil)
    {
        const std::vector<Layer> made = Layers(engine());
        const std::vector<std::uint8_t> madeList = list();
        dialogs.saveAnswers = {path(fileName)};
        click("Button1");
        spoil();
        dialogs.openAnswers = {path(fileName)};
        click("Loadpxwknop");
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(list(), madeList);
        expectLayers(made);
    }
};

// The generators whose record holds the seed they ran with, which a load restores.
bool CarriesTheSeed(std::uint8_t opcode)
{
    for (const Opcode seeded : {Opcode::FractalPlasma, Opcode::Subplasma, Opcode::Cells})
        if (opcode == OpcodeByte(seeded))
            return true;
    return false;
}

std::vector<EveryPage::PageCase> EveryPage::cases()
{
    return {
        // Create
        {"Envmap normal", [](EveryPage& t) { t.choose("Envkiezer", 3); }, "EnvmapButton", "Envmappreviewknop",
         "Envmappreview", FileRecord(Opcode::Envmap, {3}), [](Engine& e) { GenerateEnvmap(e, 3, 0, 0, 0); }},
        {"Envmap size",
         [](EveryPage& t) {
             t.choose("Envkiezer", 1);
             t.choose("Envmapsoort", 1);
             t.choose("Envmapchankiezer", 2);
             t.slide("Envmapbar", 77);
         },
         "EnvmapButton", "Envmappreviewknop", "Envmappreview", FileRecord(Opcode::Envmap, {1, 1, 2, 77}),
         [](Engine& e) { GenerateEnvmap(e, 1, 1, 2, 77); }},
        {"Clear", [](EveryPage& t) { t.choose("Clearkiezer", 3); }, "ClearButton", nullptr, nullptr,
         FileRecord(Opcode::Clear, {3}), [](Engine& e) { ClearLayer(e, 3); }},
        {"Plasma",
         [](EveryPage& t) {
             t.choose("Plasmalayerkiezer", 2);
             t.choose("Plasmachannelkiezer", 1);
             t.slide("PlasmaXaantal", 3);
             t.slide("PlasmaYaantal", 5);
             t.slide("PlasmaXshift", 17);
             t.slide("PlasmaYshift", 200);
         },
         "Plasmaknop", "Plasmapreviewknop", "Plasmapreview", FileRecord(Opcode::Plasma, {2, 3, 5, 17, 200, 0, 0, 1}),
         [](Engine& e) { GeneratePlasma(e, 2, 1, 3, 5, 17, 200); }},
        // The import shows no busy cursor.
        {"Picture",
         [](EveryPage& t) {
             t.dialogs.colourAnswers = {QColor(200, 10, 60)};
             t.click("Picturekleur1kiezer");
             t.choose("Picturekiezer", 1);
             t.dialogs.openAnswers = {t.rawFile("stripes.raw", kPictureBytes, kPictureFill)};
         },
         "Picturekiesknop", nullptr, nullptr, PictureRecord(1, 0x000000, 0xC80A3C, kPictureFill),
         [](Engine& e) {
             const std::vector<std::uint8_t> picture(kPictureBytes, kPictureFill);
             GeneratePicture(e, 1, picture.data(), 0x000000, 0xC80A3C);
         },
         7, false},
        {"Sub",
         [](EveryPage& t) {
             t.choose("Subplasmakiezer", 1);
             t.choose("Subplasmachankiezer", 2);
             t.choose("Subplasmablocksizekiezer", 1);
         },
         "Subplasmaknop", "Subplasmapreviewknop", "Subplasmapreview",
         FileRecord(Opcode::Subplasma, {1, 2, 8, 10, 11, 12, 13}),
         [](Engine& e) { GenerateSubplasma(e, 1, 2, 8, 10, 11, 12, 13); }},
        {"Fractal", [](EveryPage& t) { t.choose("Fractalplasmakiezer", 3); }, "Fractalplasmaknop",
         "Fractalplasmapreviewknop", "Fractalplasmapreview", FileRecord(Opcode::FractalPlasma, {3, 0, 0, 10, 11, 12, 13}),
         [](Engine& e) { GenerateFractalPlasma(e, 3, 0, 10, 11, 12, 13); }},
        {"Cells",
         [](EveryPage& t) {
             t.choose("Cellchannelkiezer", 1);
             t.slide("Cellaantalkiezer", 30);
             t.slide("Cellmulkiezer", 210);
         },
         "Cellknop", "Cellpreviewknop", "Cellpreview", FileRecord(Opcode::Cells, {0, 1, 30, 210, 10, 11, 12, 13}),
         [](Engine& e) { GenerateCells(e, 0, 1, 30, 210, 10, 11, 12, 13); }},
        // Distort
        {"Sin",
         [](EveryPage& t) {
             t.choose("Sindistortkiezer", 2);
             t.slide("SindistortXaantal", 3);
             t.slide("SindistortYaantal", 10);
             t.slide("SindistortXamp", 40);
             t.slide("SindistortYamp", 255);
             t.slide("SindistortXshift", 7);
             t.slide("SindistortYshift", 200);
         },
         "Sindistortknop", "Sinedistortpreviewknop", "Sinedistortpreview",
         FileRecord(Opcode::SineDistort, {2, 3, 10, 40, 255, 7, 200}),
         [](Engine& e) { SineDistort(e, 2, 3, 10, 40, 255, 7, 200); }, kSmooth},
        {"Twirl",
         [](EveryPage& t) {
             t.choose("Twirlkiezer", 1);
             t.slide("Twirlbar", 30);
         },
         "Twirlknop", "Twirlpreviewknop", "Twirlpreview", FileRecord(Opcode::Twirl, {1, 30}),
         [](Engine& e) { TwirlLayer(e, 1, 30); }, kSmooth},
        {"Offset",
         [](EveryPage& t) {
             t.choose("Offsetkiezer", 3);
             t.slide("OffsetXbar", 100);
             t.slide("OffsetYbar", 1);
         },
         "Offsetknop", "Offsetpreviewknop", "Offsetpreview", FileRecord(Opcode::Offset, {3, 100, 1}),
         [](Engine& e) { OffsetLayer(e, 3, 100, 1); }, kSmooth},
        // The X map is the target itself: the preview reads it as it stands.
        {"Map",
         [](EveryPage& t) {
             t.choose("Mapdistortkiezer", 1);
             t.choose("MapdistortXlayer", 1);
             t.choose("MapdistortXchannel", 2);
             t.slide("MapdistortXbar", 90);
             t.choose("MapdistortYlayer", 3);
             t.choose("MapdistortYchannel", 1);
             t.slide("MapdistortYbar", 255);
         },
         "Mapdistortknop", "Mapdistortpreviewknop", "Mapdistortpreview",
         FileRecord(Opcode::MapDistort, {1, 1, 2, 90, 3, 1, 255}),
         [](Engine& e) { MapDistort(e, 1, 1, 2, 90, 3, 1, 255); }, kSmooth},
        // Layer
        {"Mix",
         [](EveryPage& t) {
             t.choose("Mixlayer1kiezer", 2);
             t.choose("Mixlayer2kiezer", 3);
             t.slide("Mixwaardekiezer", 40);
         },
         "Mixknop", "Mixpreviewknop", "Mixpreview", FileRecord(Opcode::Mix, {2, 3, 215}),
         [](Engine& e) { MixLayers(e, 2, 3, 215); }},
        {"Xchg",
         [](EveryPage& t) {
             t.choose("Exchangelayerkiezer", 1);
             t.choose("Exchangechankiezer", 2);
             t.choose("Exchangedatalayerkiezer", 3);
             t.choose("Exchangedatachankiezer", 1);
         },
         "Exchangeknop", nullptr, nullptr, FileRecord(Opcode::Exchange, {1, 2, 3, 1}),
         [](Engine& e) { ExchangeChannels(e, 1, 2, 3, 1); }},
        {"Shade",
         [](EveryPage& t) {
             t.choose("Shadekiezer", 3);
             t.choose("Shadelayerkiezer", 1);
             t.choose("Shadechannelkiezer", 2);
         },
         "Shadeknop", "Shadepreviewknop", "Shadepreview", FileRecord(Opcode::Shade, {3, 1, 2}),
         [](Engine& e) { ShadeLayer(e, 3, 1, 2); }},
        // The source is the target layer itself: the preview reads it as it stands.
        {"Copy",
         [](EveryPage& t) {
             t.choose("Copylayerkiezer", 1);
             t.choose("Copydatalayerkiezer", 1);
             t.choose("Copydatachannelkiezer", 2);
         },
         "Copyknop", "Copypreviewknop", "Copypreview", FileRecord(Opcode::Copy, {1, 0, 1, 2}),
         [](Engine& e) { CopyChannel(e, 1, 0, 1, 2); }},
        // The page's defaults multiply layer 0 by itself.
        {"Mul", [](EveryPage&) {}, "Mulknop", "Mulpreviewknop", "Mulpreview", FileRecord(Opcode::Multiply, {0, 0}),
         [](Engine& e) { MultiplyLayers(e, 0, 0); }},
        {"Add", [](EveryPage& t) { t.choose("Addlayerkiezer", 2); }, "Addknop", "Addpreviewknop", "Addpreview",
         FileRecord(Opcode::Add, {2, 1}), [](Engine& e) { AddLayers(e, 2, 1); }},
        // "Do max" and "Do mixmap" run without the busy cursor.
        {"Max",
         [](EveryPage& t) {
             t.choose("Maxkiezer", 3);
             t.choose("Maxdatakiezer", 0);
         },
         "Maxknop", "Maxpreviewknop", "Maxpreview", FileRecord(Opcode::Max, {3, 0}),
         [](Engine& e) { MaxLayers(e, 3, 0); }, 7, false},
        {"Mixmap", [](EveryPage&) {}, "Mixmapknop", "Mixmappreviewknop", "Mixmappreview",
         FileRecord(Opcode::MixByMap, {0, 2, 1, 0}), [](Engine& e) { MixLayersByMap(e, 0, 2, 1, 0); }, 7, false},
        // Color
        {"Invert", [](EveryPage& t) { t.choose("Invertkiezer", 2); }, "Invertknop", "Invertpreviewknop",
         "Invertpreview", FileRecord(Opcode::Invert, {2}), [](Engine& e) { InvertLayer(e, 2); }},
        {"Contrast", [](EveryPage& t) { t.choose("Contrastkiezer", 1), t.slide("Contrastbar", 45); }, "Contrastknop",
         "Contrastpreviewknop", "Contrastpreview", FileRecord(Opcode::Contrast, {1, 45}),
         [](Engine& e) { ContrastLayer(e, 1, 45); }},
        {"Bright", [](EveryPage& t) { t.choose("Brightnesskiezer", 3), t.slide("Brightnessbar", 200); },
         "Brightnessknop", "Brightnesspreviewknop", "Brightnesspreview", FileRecord(Opcode::Brightness, {3, 200}),
         [](Engine& e) { BrightnessLayer(e, 3, 200); }},
        {"Sine",
         [](EveryPage& t) { t.choose("Sincolkiezer", 1), t.choose("Sincolchankiezer", 2), t.count("Sincolcounter", 7); },
         "Sincolknop", "Sinecolorpreviewknop", "Sinecolpreview", FileRecord(Opcode::SineColour, {1, 2, 7}),
         [](Engine& e) { SineColour(e, 1, 2, 7); }},
        {"Scale",
         [](EveryPage& t) {
             t.choose("Scalekiezer", 2), t.choose("Scalecolchankiezer", 1), t.slide("Scale0bar", 230),
                 t.slide("Scale255bar", 20);
         },
         "Scaleknop", "Scalepreviewknop", "Scalepreview", FileRecord(Opcode::Scale, {2, 1, 230, 20}),
         [](Engine& e) { ScaleChannel(e, 2, 1, 230, 20); }},
        // The record holds 255 minus the saturation bar.
        {"HSV", [](EveryPage& t) { t.choose("Hsvkiezer", 3), t.slide("Hsvbar", 77), t.slide("Hsvsatbar", 100); },
         "Hsvknop", "Hsvtestknop", "Hsvpreview", FileRecord(Opcode::Hsv, {3, 77, 155}),
         [](Engine& e) { HsvAdjust(e, 3, 77, 155); }},
        {"Colorize",
         [](EveryPage& t) {
             t.choose("Colorizekiezer", 1), t.choose("Colorizechankiezer", 1), t.slide("ColorizeRmin", 10),
                 t.slide("ColorizeRmax", 200), t.slide("ColorizeGmin", 250), t.slide("ColorizeGmax", 30),
                 t.slide("ColorizeBmin", 60), t.slide("ColorizeBmax", 61);
         },
         "Colorizeknop", "Colorizepreviewknop", "Colorizepreview",
         FileRecord(Opcode::Colorize, {1, 1, 10, 200, 250, 30, 60, 61}),
         [](Engine& e) { ColorizeLayer(e, 1, 1, 10, 200, 250, 30, 60, 61); }},
        // The page's defaults.
        {"Emboss", [](EveryPage&) {}, "Embossknop", "Embosspreviewknop", "Embosspreview",
         FileRecord(Opcode::Emboss, {0}), [](Engine& e) { EmbossLayer(e, 0); }},
        // Blurs
        {"Normal",
         [](EveryPage& t) {
             t.choose("Blurkiezer", 2);
             t.count("Blur10kiezer", 1);
             t.count("Blur1kiezer", 3);
         },
         "Blurknop", "Blurpreviewknop", "Blurpreview", FileRecord(Opcode::Blur, {2, 13}),
         [](Engine& e) { BlurLayer(e, 2, 13); }, kSmooth},
        {"Direction",
         [](EveryPage& t) {
             t.choose("Dirblurkiezer", 0);
             t.choose("Dirblurdatalayerkiezer", 3);
             t.choose("Dirblurdatachannelkiezer", 1);
             t.slide("Dirbluraantal", 23);
         },
         "Dirblurknop", "Dirblurpreviewknop", "Dirblurpreview", FileRecord(Opcode::DirectionBlur, {0, 3, 1, 23}),
         [](Engine& e) { DirectionBlur(e, 0, 3, 1, 23); }, kSmooth},
    };
}

TEST_F(EveryPage, DoRunsOnTheChosenLayersAndRecordsWithItsCursor)
{
    for (const PageCase& page : cases()) {
        SCOPED_TRACE(page.name);
        const std::vector<Layer> filled = freshFilledWindow(page.fillShift);
        engine().GlobalSeed = kSeed;
        page.setUp(*this);
        EXPECT_EQ(Layers(engine()), filled);  // the controls alone change no layer
        CursorSpy spy(*form);
        expectDoMatchesReference(page);
        EXPECT_NE(engine().pixels(page.record[1]), filled[page.record[1]]);
        EXPECT_THAT(spy.cursors, EveryCountUnder(page.busyDo ? int(Qt::WaitCursor) : -1));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(EveryPage, PreviewShowsTheDoResultAndChangesNothing)
{
    for (const PageCase& page : cases()) {
        if (!page.previewButton)
            continue;
        SCOPED_TRACE(page.name);
        const std::vector<Layer> before = freshFilledWindow(page.fillShift);
        engine().GlobalSeed = kSeed;
        page.setUp(*this);
        CursorSpy spy(*form);
        expectPreviewChangesNothing(page.previewButton, before);
        EXPECT_THAT(spy.cursors, EveryCountUnder(Qt::WaitCursor));  // also for Max and Mixmap
        expectPreviewShowsTheDo(page, before);  // the Do with the same seed
    }
}

// Recorded pictures in all four layers, then the page's Do: the saved file
// loads back to the same pixels, the same list and the seed of a seeded record.
TEST_F(EveryPage, SavedTextureReloadsToTheSamePixels)
{
    for (const PageCase& page : cases()) {
        SCOPED_TRACE(page.name);
        freshWindow();
        RecordPictures(engine(), {5, 5, 13, 0x304050u, 0xF0E8D0u, 0x102A38u});
        engine().GlobalSeed = kSeed;
        page.setUp(*this);
        click(page.doButton);
        ASSERT_EQ(engine().FilterCount, kLayerCount + 1);
        expectSaveAndReloadRestores("page.pxw", [&] {
            FillLayers(engine(), page.fillShift);
            click("Cellrandomizeknop");
        });
        if (CarriesTheSeed(page.record[0])) {
            EXPECT_EQ(engine().GlobalSeed, kSeed);
        }
    }
}

// Each page's record opened from the operations window: its values go into
// the page's controls (the seed into the seed the next Do takes), so that the
// page's Do makes the same record again and "Apply to step 1" changes nothing.
TEST_F(EveryPage, AStepOpenedOnItsPageShowsItsRecordAndApplyGivesItBack)
{
    for (const PageCase& page : cases()) {
        if (page.record[0] == OpcodeByte(Opcode::Picture))
            continue;  // edited as its statement
        SCOPED_TRACE(page.name);
        freshFilledWindow(page.fillShift);
        engine().GlobalSeed = kSeed;
        page.setUp(*this);
        click(page.doButton);
        ASSERT_EQ(list(), page.record);
        // A new window, its controls at their defaults and another seed.
        freshWindow();
        const std::vector<std::uint8_t> file = zirvane::testing::Pxw(1, {page.record});
        ASSERT_TRUE(LoadTextureBytes(engine(), file).ok);
        engine().GlobalSeed = 1;
        OperationsWindow& operations = form->openOperations();
        operations.chooseStep(0);
        click("Operationseditknop");
        EXPECT_TRUE(find<QLabel>("Operationsnote")->text().startsWith("Step 1 is open on the ")) << page.name;
        click("Operationsapplyknop");
        EXPECT_EQ(list(), page.record);
        click(page.doButton);
        ASSERT_EQ(engine().FilterCount, 2);
        const std::vector<std::uint8_t> both = list();
        EXPECT_EQ(std::vector<std::uint8_t>(both.begin() + kRecordSize, both.end()), page.record);
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

}  // namespace
}  // namespace zirvane::ui::testing
