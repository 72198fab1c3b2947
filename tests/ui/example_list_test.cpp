// The File page's Examples list, which loads an example in two clicks.
#include <QComboBox>
#include <QFileInfo>

#include <memory>

#include "engine/formats/texture_file.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using ExampleList = FormTest;

TEST_F(ExampleList, OffersEveryExampleAndLoadsTheOnePicked)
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
    pick("Examplekiezer", picked);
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
    pick("Examplekiezer", 0);
    engine().ReplayGuard = false;
    EXPECT_EQ(engine().pixels(2)[0], 0x654321u);
}

}  // namespace
}  // namespace zirvane::ui::testing
