// The File page's Examples list, which loads an example in two clicks, and
// its normal-map export.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/texture_file.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

class FileExtras : public FormTest {
protected:
    // Picks an item of the Examples list as the user would: the list's
    // activation, with the item chosen.
    void pickExample(int index)
    {
        auto* list = find<QComboBox>("Examplekiezer");
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
};

TEST_F(FileExtras, TheExamplesListOffersEveryExampleAndLoadsTheOnePicked)
{
    const QStringList examples = ExampleTextures();
    ASSERT_GE(examples.size(), 8);
    auto* list = find<QComboBox>("Examplekiezer");
    ASSERT_EQ(list->count(), examples.size());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText(), "Examples");
    for (int i = 0; i < examples.size(); ++i) {
        EXPECT_EQ(list->itemText(i), QFileInfo(examples[i]).completeBaseName());
        EXPECT_TRUE(examples[i].endsWith(".pxw")) << examples[i].toStdString();
    }

    const int picked = 1;
    auto expected = std::make_unique<Engine>();
    ASSERT_TRUE(LoadTextureFile(*expected, examples[picked].toStdString()).ok);
    paint(2, 0x123456);
    pickExample(picked);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.openRequests.empty());
    EXPECT_EQ(engine().FilterCount, expected->FilterCount);
    expectLayers(Layers(*expected));
    EXPECT_EQ(text("Edit1"), QString::number(expected->FilterCount));
    EXPECT_FALSE(form->hasUnsavedChanges());
    EXPECT_FALSE(engine().ReplayGuard);
    // Back to the prompt, ready for the next pick.
    EXPECT_EQ(list->currentIndex(), -1);

    // During a replay a pick changes nothing.
    engine().ReplayGuard = true;
    paint(2, 0x654321);
    pickExample(0);
    engine().ReplayGuard = false;
    EXPECT_EQ(engine().pixels(2)[0], 0x654321u);
}

TEST_F(FileExtras, NormalMapExportsTheChosenLayerAndChannelAndRecordsNothing)
{
    for (int i = 0; i < kPixels; ++i)
        engine().pixels(3)[i] = (std::uint32_t(i) * 2654435761u) & 0xFFFFFF;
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
    const auto normals = std::make_unique<Layer>(NormalMap(engine().pixels(3), {HeightSource::Green, 9, true}));
    EXPECT_EQ(FileBytes(path("normals.png")), PngBytes(*normals));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_EQ(engine().FilterListLength, 0);

    // Defaults: luma, strength 4, OpenGL.
    choose("Savetgakiezer", 0);
    find<QCheckBox>("Normalmapdirectx")->setChecked(false);
    choose("Normalmapchannelkiezer", 3);
    find<QSpinBox>("Normalmapstrengthkiezer")->setValue(4);
    dialogs.saveAnswers = {path("flat.png")};
    click("Normalmapknop");
    EXPECT_EQ(FileBytes(path("flat.png")), PngBytes(NormalMap(engine().pixels(0), {})));

    // A file that cannot be written is reported as every export's failure is.
    dialogs.saveAnswers = {path("no/such/folder/n.png")};
    click("Normalmapknop");
    expectMessages({{"File creation failed!", "File error", Dialogs::Buttons::OkCancel}});
}

}  // namespace
}  // namespace zirvane::ui::testing
