// Files dropped onto the window and the Picture page: a texture loads, a
// picture imports, anything else is refused.
#include <QCheckBox>
#include <QFile>

#include "engine/formats/texture_file.h"
#include "ui/picture_import.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using FileDrops = ShownFormTest;

TEST_F(FileDrops, TexturesLoadAndPicturesImport)
{
    click("ClearButton");
    click("ClearButton");
    ASSERT_TRUE(WriteTextureFile(engine(), QFile::encodeName(path("two.pxw")).toStdString()).ok);
    click("newpxwknop");

    EXPECT_TRUE(drop(path("two.pxw")));
    EXPECT_EQ(engine().FilterCount, 2);
    EXPECT_TRUE(dialogs.openRequests.empty());
    EXPECT_FALSE(form->hasUnsavedChanges());

    QImage grey(64, 64, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    ASSERT_TRUE(grey.save(path("grey.png")));
    EXPECT_FALSE(drop(path("grey.png")));  // pictures go onto the Picture page
    EXPECT_FALSE(drop(path("notes.txt")));

    auto* picturePage = find<QWidget>("PictureSheet");
    choose("Picturekiezer", 3);
    EXPECT_TRUE(drop(path("grey.png"), picturePage));
    EXPECT_EQ(engine().FilterCount, 3);
    EXPECT_EQ(engine().PictureCount, 1);
    EXPECT_EQ(RecordAt(engine(), 2 * kRecordSize)[0], OpcodeByte(Opcode::Picture));
    EXPECT_EQ(RecordAt(engine(), 2 * kRecordSize)[1], 3);
    const Layer& layer = engine().pixels(3);
    EXPECT_EQ(std::count(layer.begin(), layer.end(), 0xFFFFFFu), kPixels);  // grey 128 is light

    find<QCheckBox>("Pictureditherkiezer")->setChecked(true);
    EXPECT_TRUE(drop(path("grey.png"), picturePage));
    EXPECT_EQ(engine().PictureCount, 2);
    EXPECT_NEAR(double(std::count(layer.begin(), layer.end(), 0xFFFFFFu)) / kPixels, 0.5, 0.01);
    EXPECT_TRUE(dialogs.messages.empty());

    // "Select 1-bit picture" offers every picture first, then the raw files and the images apart.
    dialogs.openAnswers = {path("grey.png")};
    find<QCheckBox>("Pictureditherkiezer")->setChecked(false);
    click("Picturekiesknop");
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, kPictureFilter);
    EXPECT_EQ(dialogs.openRequests[0].moreFilters, (QStringList{kRawFilter, kImageFilter}));
    EXPECT_EQ(engine().PictureCount, 3);
    EXPECT_EQ(std::count(layer.begin(), layer.end(), 0xFFFFFFu), kPixels);
    dialogs.openRequests.clear();

    // A texture dropped onto the Picture page goes on to the window.
    EXPECT_TRUE(drop(path("two.pxw"), picturePage));
    EXPECT_EQ(engine().FilterCount, 2);
    EXPECT_EQ(engine().PictureCount, 0);
    EXPECT_TRUE(dialogs.openRequests.empty());
}

}  // namespace
}  // namespace zirvane::ui::testing
