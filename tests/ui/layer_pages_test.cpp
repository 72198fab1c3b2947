// The Layer pages: their controls as the window first shows them, Do and
// Preview on every page, the mix reset, the busy-cursor rules and a saved
// texture that reloads to the same pixels.
#include <QApplication>

#include "engine/undo/reset_and_undo.h"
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

class LayerPages : public FormTest {
protected:
    std::vector<PageCase<LayerPages>> cases();
};

std::vector<PageCase<LayerPages>> LayerPages::cases()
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
    expectCaptions(buttons);

    auto* mix = find<QSlider>("Mixwaardekiezer");
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->minimum(), 0);
    EXPECT_EQ(mix->maximum(), 255);
    EXPECT_EQ(mix->value(), 128);
    EXPECT_EQ(text("Mixbox"), "128");
    EXPECT_TRUE(find<QLineEdit>("Mixbox")->isReadOnly());
    const QStringList labels = LabelTexts(find<QPushButton>("Mixknop")->parentWidget());
    EXPECT_TRUE(labels.contains("%1") && labels.contains("%2")) << labels.join(",").toStdString();

    // "Xchg" is the one Layer page without a preview.
    QWidget* xchg = find<QPushButton>("Exchangeknop")->parentWidget();
    EXPECT_TRUE(xchg->findChildren<PreviewImage*>().isEmpty());
    EXPECT_EQ(xchg->findChildren<QPushButton*>().size(), 1);
}

TEST_F(LayerPages, DoRunsOnTheChosenLayersAndRecordsWithItsCursor)
{
    for (const auto& page : cases()) {
        SCOPED_TRACE(page.name);
        freshFilledWindow();
        page.setUp(*this);
        CursorSpy spy(*form);
        expectDoMatchesReference(page);
        EXPECT_EQ(spy.cursors, std::vector<int>{page.busyDo ? int(Qt::WaitCursor) : -1});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(LayerPages, PreviewShowsTheDoResultAndChangesNothing)
{
    for (const auto& page : cases()) {
        if (!page.previewButton)
            continue;
        SCOPED_TRACE(page.name);
        const std::vector<Layer> before = freshFilledWindow();
        page.setUp(*this);
        CursorSpy spy(*form);
        expectPreviewChangesNothing(page.previewButton, before);
        EXPECT_EQ(spy.cursors, std::vector<int>{int(Qt::WaitCursor)});  // also for Max and Mixmap
        expectPreviewShowsTheDo(page, before);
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
    RecordPictures(engine(), {3, 5, 11, 0x203040u, 0xF0E8D0u, 0x102A38u});
    for (const auto& page : cases()) {
        page.setUp(*this);
        click(page.doButton);
    }
    ASSERT_EQ(engine().FilterCount, 12);
    expectSaveAndReloadRestores("layers.pxw", [&] { FillLayers(engine()); });
}

}  // namespace
}  // namespace zirvane::ui::testing
