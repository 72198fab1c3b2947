// The File page's Examples list, which loads an example in two clicks and
// names each by its title.
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include "engine/formats/texture_file.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using ExampleList = FormTest;

// The gallery table of the README: each example's name and title.
QMap<QString, QString> ReadmeTitles()
{
    QFile readme(QString(ZIRVANE_SOURCE_DIR) + "/README.md");
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly));
    static const QRegularExpression row(R"(^\| !\[(\w+)\]\([^)]*\) \| (.+) \(\[`\1\.pxt`\])",
                                        QRegularExpression::MultilineOption);
    QMap<QString, QString> titles;
    for (const QRegularExpressionMatch& match : row.globalMatch(QString::fromUtf8(readme.readAll())))
        titles.insert(match.captured(1), match.captured(2));
    return titles;
}

int ExampleCount(const QString& path)
{
    auto e = std::make_unique<Engine>();
    return LoadTextureFile(*e, path.toStdString()).ok ? e->FilterCount : -1;
}

TEST_F(ExampleList, OffersEveryExampleAndLoadsTheOnePicked)
{
    const QStringList examples = ExampleTextures();
    ASSERT_GE(examples.size(), 8);
    auto* list = find<QComboBox>("Examplekiezer");
    ASSERT_EQ(list->count(), examples.size());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText(), "Examples");
    // Each by its title, as the README's gallery names it.
    const QMap<QString, QString> titles = ReadmeTitles();
    ASSERT_EQ(titles.size(), examples.size());
    for (int i = 0; i < examples.size(); ++i) {
        const QString name = QFileInfo(examples[i]).completeBaseName();
        EXPECT_EQ(list->itemText(i), titles.value(name)) << name.toStdString();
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
    // It goes on showing the example loaded.
    EXPECT_EQ(list->currentIndex(), picked);

    // During a replay a pick changes nothing, the list included.
    engine().ReplayGuard = true;
    paint(2, 0x654321);
    pick("Examplekiezer", 0);
    engine().ReplayGuard = false;
    EXPECT_EQ(engine().pixels(2)[0], 0x654321u);
    EXPECT_EQ(list->currentIndex(), picked);

    // A texture from anywhere else brings the prompt back.
    pick("Examplekiezer", 2);
    EXPECT_EQ(list->currentIndex(), 2);
    click("newpxwknop");
    EXPECT_EQ(list->currentIndex(), -1);
    pick("Examplekiezer", 0);
    dialogs.openAnswers = {examples[3]};
    click("Loadpxwknop");
    EXPECT_EQ(engine().FilterCount, ExampleCount(examples[3]));
    EXPECT_EQ(list->currentIndex(), -1);
}

// A listing without a title line is called by its file name.
TEST(ExampleTitles, FromTheListingsFirstLineElseTheFileName)
{
    QTemporaryDir folder;
    const struct {
        const char* name;
        QByteArray listing;  // empty: none
        const char* title;
    } cases[] = {
        {"clouds", "# Clouds: soft ones\nclear layer=0\n", "Clouds"},
        {"spaced", "#   Two words  : more\n", "Two words"},
        {"untitled", "clear layer=0\n# Late: no\n", "untitled"},
        {"alone", "", "alone"},
    };
    for (const auto& c : cases) {
        const QString texture = folder.filePath(QString(c.name) + ".pxw");
        WriteFile(texture, QByteArray("PXW\0", 4));
        if (!c.listing.isEmpty())
            WriteFile(folder.filePath(QString(c.name) + ".pxt"), c.listing);
        EXPECT_EQ(ExampleTitle(texture), c.title) << c.name;
    }
}

}  // namespace
}  // namespace zirvane::ui::testing
