// The Layer pages: their controls as the window first shows them, Do and
// Preview on every page, the mix reset, the busy-cursor rules and a saved
// texture that reloads to the same pixels.
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>

#include "engine/history.h"
#include "generators/generators.h"
#include "layerops/layerops.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

// Passes the form's outlets on and notes the cursor each time the count box
// is written, which every operation does from inside its run.
class CursorSpy : public Outlets {
public:
    explicit CursorSpy(TForm1& form) : form_(form) { form_.engine().setOutlets(this); }
    ~CursorSpy() override { form_.engine().setOutlets(&form_); }
    void LayerShown(int layer, const Layer& pixels) override { form_.LayerShown(layer, pixels); }
    void CountBoxChanged(int count) override
    {
        const QCursor* cursor = QApplication::overrideCursor();
        cursors.push_back(cursor ? int(cursor->shape()) : -1);
        form_.CountBoxChanged(count);
    }
    std::vector<int> cursors;

private:
    TForm1& form_;
};

void FillLayers(Engine& e)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (std::uint32_t i = 0; i < kPixels; ++i)
            e.pixels(layer)[i] = (i * (2654435761u + 40503u * layer) >> 7) & 0xFFFFFF;
}

std::vector<Layer> Layers(const Engine& e)
{
    return {e.pixels(0), e.pixels(1), e.pixels(2), e.pixels(3)};
}

class LayerPages;

// One page driven through its controls, and the same operation called directly.
struct PageCase {
    const char* name;
    std::function<void(LayerPages&)> setUp;  // sets the page's controls
    const char* doButton;
    const char* previewButton;  // nullptr: the page has none
    const char* previewImage;
    std::vector<std::uint8_t> record;
    std::function<void(Engine&)> reference;
    bool busyDo;
};

class LayerPages : public FormTest {
protected:
    void slide(const QString& bar, int position)
    {
        if (auto* slider = find<QSlider>(bar))
            slider->setValue(position);
    }
    void freshWindow() { form = std::make_unique<TForm1>(dialogs, QSize(1024, 768)); }
    std::vector<std::uint8_t> list() const
    {
        const Engine& e = form->engine();
        return {e.FilterList.begin(), e.FilterList.begin() + e.FilterListLength};
    }
    std::vector<PageCase> cases();
};

std::vector<PageCase> LayerPages::cases()
{
    return {
        {"Mix",
         [](LayerPages& t) {
             t.choose("Mixlayer1kiezer", 2);
             t.choose("Mixlayer2kiezer", 3);
             t.slide("Mixwaardekiezer", 40);
         },
         "Mixknop", "Mixpreviewknop", "Mixpreview", {24, 2, 3, 215, 0, 0, 0, 0, 0},
         [](Engine& e) { MixLayers(e, 2, 3, 215); }, true},
        {"Xchg",
         [](LayerPages& t) {
             t.choose("Exchangelayerkiezer", 1);
             t.choose("Exchangechankiezer", 2);
             t.choose("Exchangedatalayerkiezer", 3);
             t.choose("Exchangedatachankiezer", 1);
         },
         "Exchangeknop", nullptr, nullptr, {20, 1, 2, 3, 1, 0, 0, 0, 0},
         [](Engine& e) { ExchangeChannels(e, 1, 2, 3, 1); }, true},
        {"Shade",
         [](LayerPages& t) {
             t.choose("Shadekiezer", 3);
             t.choose("Shadelayerkiezer", 1);
             t.choose("Shadechannelkiezer", 2);
         },
         "Shadeknop", "Shadepreviewknop", "Shadepreview", {32, 3, 1, 2, 0, 0, 0, 0, 0},
         [](Engine& e) { ShadeLayer(e, 3, 1, 2); }, true},
        // The source is the target layer itself: the preview reads it as it stands.
        {"Copy",
         [](LayerPages& t) {
             t.choose("Copylayerkiezer", 1);
             t.choose("Copydatalayerkiezer", 1);
             t.choose("Copydatachannelkiezer", 2);
         },
         "Copyknop", "Copypreviewknop", "Copypreview", {23, 1, 0, 1, 2, 0, 0, 0, 0},
         [](Engine& e) { CopyChannel(e, 1, 0, 1, 2); }, true},
        // The page's defaults multiply layer 0 by itself.
        {"Mul", [](LayerPages&) {}, "Mulknop", "Mulpreviewknop", "Mulpreview", {25, 0, 0, 0, 0, 0, 0, 0, 0},
         [](Engine& e) { MultiplyLayers(e, 0, 0); }, true},
        {"Add", [](LayerPages& t) { t.choose("Addlayerkiezer", 2); }, "Addknop", "Addpreviewknop", "Addpreview",
         {26, 2, 1, 0, 0, 0, 0, 0, 0}, [](Engine& e) { AddLayers(e, 2, 1); }, true},
        {"Max",
         [](LayerPages& t) {
             t.choose("Maxkiezer", 3);
             t.choose("Maxdatakiezer", 0);
         },
         "Maxknop", "Maxpreviewknop", "Maxpreview", {27, 3, 0, 0, 0, 0, 0, 0, 0},
         [](Engine& e) { MaxLayers(e, 3, 0); }, false},
        {"Mixmap", [](LayerPages&) {}, "Mixmapknop", "Mixmappreviewknop", "Mixmappreview",
         {38, 0, 2, 1, 0, 0, 0, 0, 0}, [](Engine& e) { MixLayersByMap(e, 0, 2, 1, 0); }, false},
    };
}

TEST_F(LayerPages, ControlsStartAtTheirDesignDefaults)
{
    struct Chooser { const char* name; const char* caption; int items, index; };
    const Chooser choosers[] = {
        {"Mixlayer1kiezer", "Select layer 1", 4, 0},      {"Mixlayer2kiezer", "Select layer 2", 4, 1},
        {"Exchangelayerkiezer", "Select layer 1", 4, 0},  {"Exchangechankiezer", "Select channel 1", 3, 0},
        {"Exchangedatalayerkiezer", "Select layer 2", 4, 2}, {"Exchangedatachankiezer", "Select channel 2", 3, 0},
        {"Shadekiezer", "Select layer", 4, 0},            {"Shadelayerkiezer", "Select shade-layer", 4, 0},
        {"Shadechannelkiezer", "Select shade-channel", 3, 0},
        {"Copylayerkiezer", "Select layer", 4, 0},        {"Copychannelkiezer", "Select channel", 3, 0},
        {"Copydatalayerkiezer", "Select layer to copy from", 4, 2},
        {"Copydatachannelkiezer", "Select channel to copy from", 3, 0},
        {"Mullayerkiezer", "Select layer", 4, 0},         {"Muldatakiezer", "Select datalayer", 4, 0},
        {"Addlayerkiezer", "Select layer", 4, 0},         {"Adddatalayerkiezer", "Select datalayer", 4, 1},
        {"Maxkiezer", "Select layer 1", 4, 0},            {"Maxdatakiezer", "Select layer 2", 4, 2},
        {"Mixmapkiezer", "Select layer 1", 4, 0},         {"Mixmaplayer2kiezer", "Select layer2", 4, 2},
        {"Mixmapmixkiezer", "Select datalayer", 4, 1},    {"Mixmapchankiezer", "Select datachannel", 3, 0},
    };
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(c.name);
        auto* group = find<RadioGroup>(c.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), c.caption);
        EXPECT_EQ(group->itemIndex(), c.index);
        EXPECT_EQ(group->item(0)->text(), c.items == 4 ? "0" : "R");
        EXPECT_NE(group->item(c.items - 1), nullptr);
        EXPECT_EQ(group->item(c.items), nullptr);
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"Mixknop", "Do mix"},         {"Mixresetknop", "128"},     {"Exchangeknop", "Do exchange"},
        {"Shadeknop", "Do shade"},     {"Copyknop", "Do copy"},     {"Mulknop", "Do multiply"},
        {"Addknop", "Do add"},         {"Maxknop", "Do max"},       {"Mixmapknop", "Do mixmap"},
        {"Mixpreviewknop", "Preview"}, {"Shadepreviewknop", "Preview"}, {"Copypreviewknop", "Preview"},
        {"Mulpreviewknop", "Preview"}, {"Addpreviewknop", "Preview"},   {"Maxpreviewknop", "Preview"},
        {"Mixmappreviewknop", "Preview"},
    };
    for (const auto& [name, caption] : buttons) {
        if (auto* button = find<QPushButton>(name)) {
            EXPECT_EQ(button->text(), caption) << name;
        }
    }

    auto* mix = find<QSlider>("Mixwaardekiezer");
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->minimum(), 0);
    EXPECT_EQ(mix->maximum(), 255);
    EXPECT_EQ(mix->value(), 128);
    EXPECT_EQ(text("Mixbox"), "128");
    EXPECT_TRUE(find<QLineEdit>("Mixbox")->isReadOnly());
    QStringList labels;
    for (const QLabel* label : find<QPushButton>("Mixknop")->parentWidget()->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("%1") && labels.contains("%2")) << labels.join(",").toStdString();

    // "Xchg" is the one Layer page without a preview.
    QWidget* xchg = find<QPushButton>("Exchangeknop")->parentWidget();
    EXPECT_TRUE(xchg->findChildren<PreviewImage*>().isEmpty());
    EXPECT_EQ(xchg->findChildren<QPushButton*>().size(), 1);
}

TEST_F(LayerPages, DoRunsOnTheChosenLayersAndRecordsWithItsCursor)
{
    for (const PageCase& page : cases()) {
        SCOPED_TRACE(page.name);
        freshWindow();
        FillLayers(engine());
        Engine reference;
        FillLayers(reference);
        page.reference(reference);
        page.setUp(*this);
        CursorSpy spy(*form);
        click(page.doButton);

        EXPECT_EQ(list(), page.record);
        EXPECT_EQ(text("Edit1"), "1");
        EXPECT_EQ(spy.cursors, std::vector<int>{page.busyDo ? int(Qt::WaitCursor) : -1});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_EQ(engine().pixels(layer), reference.pixels(layer)) << "layer " << layer;
    }
}

TEST_F(LayerPages, PreviewShowsTheDoResultAndChangesNothing)
{
    for (const PageCase& page : cases()) {
        if (!page.previewButton)
            continue;
        SCOPED_TRACE(page.name);
        freshWindow();
        FillLayers(engine());
        const std::vector<Layer> before = Layers(engine());
        page.setUp(*this);
        CursorSpy spy(*form);
        click(page.previewButton);

        EXPECT_EQ(Layers(engine()), before);
        EXPECT_EQ(engine().FilterCount, 0);
        EXPECT_EQ(engine().FilterListLength, 0);
        EXPECT_EQ(text("Edit1"), "0");
        EXPECT_EQ(spy.cursors, std::vector<int>{int(Qt::WaitCursor)});  // also for Max and Mixmap

        click(page.doButton);
        const int target = page.record[1];
        const QImage& image = find<PreviewImage>(page.previewImage)->image();
        ASSERT_EQ(image.size(), QSize(128, 128));
        for (int i = 0; i < 128; ++i)
            for (int j = 0; j < 128; ++j)
                ASSERT_EQ(image.pixel(j, i) & 0xFFFFFFu, engine().pixels(target)[2 * i * kSide + 2 * j])
                    << "preview (" << j << ", " << i << ")";
    }
}

TEST_F(LayerPages, MixResetPutsTheSliderAndItsBoxBackTo128)
{
    auto* mix = find<QSlider>("Mixwaardekiezer");
    ASSERT_NE(mix, nullptr);
    mix->setValue(7);
    EXPECT_EQ(text("Mixbox"), "7");
    click("Mixresetknop");
    EXPECT_EQ(mix->value(), 128);
    EXPECT_EQ(text("Mixbox"), "128");
    EXPECT_EQ(engine().FilterCount, 0);

    // Either end of the slider: 0 keeps layer 1 (amount 255), 255 takes layer 2 (amount 0).
    for (const auto& [position, amount] : {std::pair{0, 255}, std::pair{255, 0}}) {
        ResetTexture(engine());
        mix->setValue(position);
        click("Mixknop");
        EXPECT_EQ(list(), (std::vector<std::uint8_t>{24, 0, 1, std::uint8_t(amount), 0, 0, 0, 0, 0}));
    }
}

// Recorded pictures in all four layers, then every Layer page's Do: the
// saved file loads back to the same pixels and the same list.
TEST_F(LayerPages, SavedTextureReloadsToTheSamePixels)
{
    std::vector<std::uint8_t> picture(kPictureBytes);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int i = 0; i < kPictureBytes; ++i)
            picture[i] = std::uint8_t(i * (layer + 3) ^ (i >> 5) * 11);
        engine().PictureColour0 = 0x203040u * std::uint32_t(layer + 1);
        engine().PictureColour1 = 0xF0E8D0u - 0x102A38u * std::uint32_t(layer);
        GeneratePicture(engine(), layer, picture.data(), engine().PictureColour0, engine().PictureColour1);
    }
    for (const PageCase& page : cases()) {
        page.setUp(*this);
        click(page.doButton);
    }
    ASSERT_EQ(engine().FilterCount, 12);
    const std::vector<Layer> made = Layers(engine());
    const std::vector<std::uint8_t> madeList = list();

    QTemporaryDir folder;
    const QString path = folder.filePath("layers.pxw");
    dialogs.saveAnswers = {path};
    click("Button1");
    FillLayers(engine());
    dialogs.openAnswers = {path};
    click("Loadpxwknop");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(list(), madeList);
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_EQ(engine().pixels(layer), made[layer]) << "layer " << layer;
}

}  // namespace
}  // namespace zirvane::ui::testing
