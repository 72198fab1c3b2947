// The Layer pages: operations that combine two or three layers or move
// channels between them.
#include "layerops/layerops.h"
#include "ui/pagekit.h"
#include "ui/pages.h"

namespace zirvane::ui {
namespace {

constexpr int kMixDefault = 128;

void MixresetknopClick(QSlider* Mixwaardekiezer) { Mixwaardekiezer->setValue(kMixDefault); }

// Mul, Add and Max: a layer, a data layer, Do and Preview.
struct CombinePage {
    const char* layerName;
    const char* layerCaption;
    const char* dataName;
    const char* dataCaption;
    int dataDefault;
    DoAndPreviewButtons buttons;
    Opcode opcode;
    void (*operation)(Engine&, int layer, int dataLayer);
    bool busyCursor;
};

void BuildCombinePage(PageKit& kit, const CombinePage& page)
{
    RadioGroup* layer = kit.layerChooser(page.layerName, page.layerCaption);
    RadioGroup* data = kit.layerChooser(page.dataName, page.dataCaption, page.dataDefault);
    const PageOperation operation{
        .opcode = page.opcode,
        .target = layer,
        .run = [operation = page.operation, data](Engine& e, int target) { operation(e, target, data->itemIndex()); },
        .busyCursor = page.busyCursor,
        .bytes = {Bind("datalayer", data)}};
    kit.doAndPreview(page.buttons, operation);
}

}  // namespace

void BuildMixPage(PageKit& kit)
{
    RadioGroup* layer1 = kit.layerChooser("Mixlayer1kiezer", "Select layer 1");
    RadioGroup* layer2 = kit.layerChooser("Mixlayer2kiezer", "Select layer 2", 1);
    QSlider* amount = kit.trackBar("Mixwaardekiezer", "Mixbox", "", 0, 255, kMixDefault);
    kit.labelRow({"%1", "%2"});
    QPushButton* reset = kit.button("Mixresetknop", "128");
    reset->setToolTip("Puts the mix back to 128, half of each layer");
    QObject::connect(reset, &QPushButton::clicked, amount, [amount] { MixresetknopClick(amount); });
    // The record holds 255 minus the slider: the left end keeps layer 1.
    const PageOperation mix{.opcode = Opcode::Mix, .target = layer1, .run = [layer2, amount](Engine& e, int target) {
                                MixLayers(e, target, layer2->itemIndex(), 255 - amount->value());
                            },
                            .bytes = {Bind("layer2", layer2), BindComplement("amount", amount)}};
    kit.doAndPreview({"Mixknop", "Do mix", "Mixpreviewknop", "Mixpreview"}, mix);
}

void BuildXchgPage(PageKit& kit)
{
    RadioGroup* layer1 = kit.layerChooser("Exchangelayerkiezer", "Select layer 1");
    RadioGroup* channel1 = kit.channelChooser("Exchangechankiezer", "Select channel 1");
    RadioGroup* layer2 = kit.layerChooser("Exchangedatalayerkiezer", "Select layer 2", 2);
    RadioGroup* channel2 = kit.channelChooser("Exchangedatachankiezer", "Select channel 2");
    // Exchange changes two layers, so the page has no preview.
    kit.doAndPreview({"Exchangeknop", "Do exchange"},
                     {.opcode = Opcode::Exchange,
                      .target = layer1,
                      .run = [channel1, layer2, channel2](Engine& e, int target) {
                          ExchangeChannels(e, target, channel1->itemIndex(), layer2->itemIndex(), channel2->itemIndex());
                      },
                      .bytes = {Bind("channel", channel1), Bind("datalayer", layer2), Bind("datachannel", channel2)}});
}

void BuildShadePage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Shadekiezer");
    RadioGroup* shadeLayer = kit.layerChooser("Shadelayerkiezer", "Select shade-layer");
    RadioGroup* shadeChannel = kit.channelChooser("Shadechannelkiezer", "Select shade-channel");
    const PageOperation shade{.opcode = Opcode::Shade, .target = layer, .run = [shadeLayer, shadeChannel](Engine& e, int target) {
                                  ShadeLayer(e, target, shadeLayer->itemIndex(), shadeChannel->itemIndex());
                              },
                              .bytes = {Bind("shadelayer", shadeLayer), Bind("shadechannel", shadeChannel)}};
    kit.doAndPreview({"Shadeknop", "Do shade", "Shadepreviewknop", "Shadepreview"}, shade);
}

void BuildCopyPage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Copylayerkiezer");
    RadioGroup* channel = kit.channelChooser("Copychannelkiezer");
    RadioGroup* source = kit.layerChooser("Copydatalayerkiezer", "Select layer to copy from", 2);
    RadioGroup* sourceChannel = kit.channelChooser("Copydatachannelkiezer", "Select channel to copy from");
    const PageOperation copy{.opcode = Opcode::Copy, .target = layer, .run = [channel, source, sourceChannel](Engine& e, int target) {
                                 CopyChannel(e, target, channel->itemIndex(), source->itemIndex(),
                                             sourceChannel->itemIndex());
                             },
                             .bytes = {Bind("channel", channel), Bind("datalayer", source),
                                       Bind("datachannel", sourceChannel)}};
    kit.doAndPreview({"Copyknop", "Do copy", "Copypreviewknop", "Copypreview"}, copy);
}

void BuildMulPage(PageKit& kit)
{
    BuildCombinePage(kit, {"Mullayerkiezer", "Select layer", "Muldatakiezer", "Select datalayer", 0,
                           {"Mulknop", "Do multiply", "Mulpreviewknop", "Mulpreview"}, Opcode::Multiply, MultiplyLayers,
                           true});
}

void BuildAddPage(PageKit& kit)
{
    BuildCombinePage(kit, {"Addlayerkiezer", "Select layer", "Adddatalayerkiezer", "Select datalayer", 1,
                           {"Addknop", "Do add", "Addpreviewknop", "Addpreview"}, Opcode::Add, AddLayers, true});
}

void BuildMaxPage(PageKit& kit)
{
    BuildCombinePage(kit, {"Maxkiezer", "Select layer 1", "Maxdatakiezer", "Select layer 2", 2,
                           {"Maxknop", "Do max", "Maxpreviewknop", "Maxpreview"}, Opcode::Max, MaxLayers, false});
}

void BuildMixmapPage(PageKit& kit)
{
    RadioGroup* layer1 = kit.layerChooser("Mixmapkiezer", "Select layer 1");
    RadioGroup* layer2 = kit.layerChooser("Mixmaplayer2kiezer", "Select layer2", 2);
    RadioGroup* map = kit.layerChooser("Mixmapmixkiezer", "Select datalayer", 1);
    RadioGroup* mapChannel = kit.channelChooser("Mixmapchankiezer", "Select datachannel");
    const PageOperation mixmap{
        .opcode = Opcode::MixByMap,
        .target = layer1,
        .run = [layer2, map, mapChannel](Engine& e, int target) {
            MixLayersByMap(e, target, layer2->itemIndex(), map->itemIndex(), mapChannel->itemIndex());
        },
        .busyCursor = false,
        .bytes = {Bind("layer2", layer2), Bind("maplayer", map), Bind("mapchannel", mapChannel)}};
    kit.doAndPreview({"Mixmapknop", "Do mixmap", "Mixmappreviewknop", "Mixmappreview"}, mixmap);
}

}  // namespace zirvane::ui
