// Work is never lost: Save / Discard / Cancel before every action that would
// replace a texture with changes that are not saved, Ctrl+S saving to the
// texture's own file, listings opened as textures, and what the window tells
// of the texture's name and modified state.
#include <QDir>
#include <QSignalSpy>

#include <functional>

#include "engine/formats/listing.h"
#include "engine/formats/texture_file.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using SaveAnswer = Dialogs::SaveAnswer;
using zirvane::testing::Pxw;

class UnsavedWork : public ShownFormTest {
protected:
    // A texture file in the scratch folder: clears of the given layers.
    QString texture(const QString& name, std::initializer_list<int> clearedLayers)
    {
        std::vector<std::vector<std::uint8_t>> records;
        for (int layer : clearedLayers)
            records.push_back(FileRecord(Opcode::Clear, {layer}));
        const std::vector<std::uint8_t> bytes = Pxw(int(records.size()), records);
        WriteFile(path(name), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        return path(name);
    }
    void clear(int layer)
    {
        choose("Clearkiezer", layer);
        click("ClearButton");
    }
    std::vector<std::uint8_t> textureBytes() const { return TextureFileBytes(form->engine()); }
    bool closed = false;
};

TEST_F(UnsavedWork, EveryActionThatReplacesTheTextureAsksFirstAndDoesWhatTheAnswerSays)
{
    const QString example = ExampleTextures().value(0);
    ASSERT_FALSE(example.isEmpty());
    const QString other = texture("other.pxw", {0, 0, 2});
    const auto otherBytes = bytesOf("other.pxw");
    std::vector<std::uint8_t> exampleBytes;
    ASSERT_TRUE(ReadTextureFile(example.toStdString(), exampleBytes).ok);

    struct Action {
        const char* question;  // how it ends
        std::function<void()> run;
        std::function<bool()> happened;
    };
    const auto loaded = [this](const std::vector<std::uint8_t>& bytes) {
        return [this, bytes] { return textureBytes() == bytes; };
    };
    const Action actions[] = {
        {"before closing?", [this] { closed = form->close(); }, [this] { return closed; }},
        {"before loading another texture?",
         [&] {
             dialogs.openAnswers = {other};
             click("Loadpxwknop");
         },
         loaded(otherBytes)},
        {"before starting a new texture?", [this] { click("newpxwknop"); },
         [this] { return engine().FilterCount == 0; }},
        {"before opening the example?", [this] { pick("Examplekiezer", 0); }, loaded(exampleBytes)},
        {"before loading the dropped file?", [&] { EXPECT_TRUE(drop(other)); }, loaded(otherBytes)},
    };
    struct Answer {
        const char* what;
        bool ownFile;  // the texture was loaded from own.pxw before its change
        std::optional<SaveAnswer> answer;  // nothing: there are no changes, so no question
        std::optional<QString> saveName;   // the Save dialog's answer
        bool goesOn;
    };
    const QString saved = path("saved.pxw");
    const Answer answers[] = {
        {"unchanged", false, std::nullopt, std::nullopt, true},
        {"cancel", false, SaveAnswer::Cancel, std::nullopt, false},
        {"discard", false, SaveAnswer::Discard, std::nullopt, true},
        {"save under a name", false, SaveAnswer::Save, saved, true},
        {"save, name dialog cancelled", false, SaveAnswer::Save, std::nullopt, false},
        {"save fails", false, SaveAnswer::Save, path("no such folder/x.pxw"), false},
        {"save in place", true, SaveAnswer::Save, std::nullopt, true},
    };
    for (const Action& action : actions) {
        for (const Answer& answer : answers) {
            const std::string what = std::string(action.question) + " / " + answer.what;
            freshWindow();
            dialogs = FakeDialogs();
            QFile::remove(saved);
            if (answer.ownFile) {
                ASSERT_TRUE(drop(texture("own.pxw", {3})));
            }
            if (answer.answer) {
                clear(1);
                dialogs.saveQuestionAnswers = {*answer.answer};
            }
            if (answer.saveName)
                dialogs.saveAnswers = {*answer.saveName};
            const std::vector<std::uint8_t> before = textureBytes();

            action.run();
            if (answer.answer) {
                ASSERT_EQ(dialogs.saveQuestions.size(), 1u) << what;
                EXPECT_EQ(dialogs.saveQuestions[0].text,
                          QString("The texture has changes that are not saved. Save them ") + action.question)
                    << what;
                EXPECT_EQ(dialogs.saveQuestions[0].title, "Unsaved texture") << what;
            } else {
                EXPECT_TRUE(dialogs.saveQuestions.empty()) << what;
            }
            EXPECT_EQ(action.happened(), answer.goesOn) << what;
            if (!answer.goesOn) {
                EXPECT_EQ(textureBytes(), before) << what;
                EXPECT_TRUE(form->hasUnsavedChanges()) << what;
            }
            // Save asks for a name only when the texture has no file; it writes
            // what the texture was before the action replaced it.
            const bool asksName = answer.answer == SaveAnswer::Save && !answer.ownFile;
            EXPECT_EQ(dialogs.saveRequests.size(), asksName ? 1u : 0u) << what;
            if (answer.saveName == saved) {
                EXPECT_EQ(bytesOf("saved.pxw"), before) << what;
            }
            if (answer.ownFile && answer.answer) {
                EXPECT_EQ(bytesOf("own.pxw"), before) << what;
            }
            const bool failed = answer.saveName && answer.saveName->contains("no such folder");
            EXPECT_EQ(dialogs.messages.size(), failed ? 1u : 0u) << what;
        }
    }
}

TEST_F(UnsavedWork, CtrlSSavesInPlaceAtomicallyAndTheSaveButtonStillAsks)
{
    clear(1);
    // No file yet: Ctrl+S asks for a name as Save does.
    dialogs.saveAnswers = {path("texture.pxw")};
    press(QKeySequence(Qt::CTRL | Qt::Key_S));
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filter, "Pxw files (*.pxw)|*.PXW");
    EXPECT_EQ(form->document().file, path("texture.pxw"));
    EXPECT_FALSE(form->hasUnsavedChanges());

    clear(2);
    EXPECT_TRUE(form->hasUnsavedChanges());
    press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(bytesOf("texture.pxw"), textureBytes());
    EXPECT_FALSE(form->hasUnsavedChanges());
    // Written beside and renamed over: no other file is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"texture.pxw"});

    // The Save button and Ctrl+Shift+S keep the designed dialog, its name empty,
    // and the texture takes the new file.
    dialogs.saveAnswers = {path("copy.pxw"), std::nullopt};
    click("Button1");
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(dialogs.saveRequests.size(), 3u);
    EXPECT_EQ(bytesOf("copy.pxw"), bytesOf("texture.pxw"));
    EXPECT_EQ(form->document().file, path("copy.pxw"));

    // A save in place that fails reports it and leaves the texture modified.
    clear(3);
    ASSERT_TRUE(QFile::remove(path("copy.pxw")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("copy.pxw"));
    press(QKeySequence(Qt::CTRL | Qt::Key_S));
    expectMessages({{"File creation failed!\nIs a folder", "File error", Dialogs::Buttons::OkCancel}});
    EXPECT_TRUE(form->hasUnsavedChanges());
    EXPECT_EQ(dialogs.saveRequests.size(), 3u);

    // An example has no file of its own: saving it asks for a name.
    pick("Examplekiezer", 0);
    EXPECT_TRUE(form->document().file.isEmpty());
    EXPECT_EQ(form->document().name, QFileInfo(ExampleTextures()[0]).fileName());
    press(QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(dialogs.saveRequests.size(), 4u);
}

TEST_F(UnsavedWork, TheWindowTellsTheTexturesNameAndWhetherItIsModified)
{
    QSignalSpy told(form.get(), &TForm1::documentChanged);
    auto* label = find<QLabel>("Documentlabel");
    // Told once, and the File page's label says the same.
    const auto expectTold = [&](const QString& name, bool modified) {
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told[0][0].toString(), name);
        EXPECT_EQ(told[0][1].toBool(), modified);
        told.clear();
        EXPECT_EQ(label->text(), modified ? name + "*" : name);
        EXPECT_EQ(label->toolTip(), QDir::toNativeSeparators(form->document().file));
    };
    EXPECT_EQ(label->text(), "New texture");
    clear(0);
    expectTold("New texture", true);
    clear(1);
    EXPECT_TRUE(told.isEmpty());  // nothing new to tell
    dialogs.saveAnswers = {path("a.pxw")};
    click("Button1");
    expectTold("a.pxw", false);
    clear(2);
    expectTold("a.pxw", true);
    // Back to the saved list by Undo is not modified; Ctrl+Z, undoing that
    // change, makes it so again, and Ctrl+Y not.
    click("Undoknop");
    expectTold("a.pxw", false);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    expectTold("a.pxw", true);
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    expectTold("a.pxw", false);

    WriteFile(path("b.pxt"), "invert layer=2\nclear layer=1\n");
    EXPECT_TRUE(drop(path("b.pxt")));
    expectTold("b.pxt", false);
    EXPECT_TRUE(form->document().file.isEmpty());
    click("newpxwknop");
    expectTold("New texture", false);
}

TEST_F(UnsavedWork, ListingsOpenAsTexturesBuiltInMemoryAndAnErrorOpensNothing)
{
    WriteFile(path("two.pxt"), "invert layer=2\nclear layer=1\n");
    WriteFile(path("bad.pxt"), "invert layer=2\nclear layer=9\n");
    const BuiltTexture built = BuildTexture("invert layer=2\nclear layer=1\n", "");
    ASSERT_FALSE(built.error);

    dialogs.openAnswers = {path("two.pxt")};
    click("Loadpxwknop");
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, "Pxw files (*.pxw)|*.PXW");
    EXPECT_EQ(dialogs.openRequests[0].moreFilters, QStringList{"Listings (*.pxt)|*.PXT"});
    EXPECT_EQ(textureBytes(), built.file);
    EXPECT_FALSE(form->hasUnsavedChanges());
    // Nothing but the listing is in the folder: it was built in memory.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"bad.pxt", "two.pxt"}));

    clear(0);
    const std::vector<std::uint8_t> before = textureBytes();
    dialogs.openAnswers = {path("bad.pxt"), path("missing.pxt")};
    click("Loadpxwknop");
    click("Loadpxwknop");
    const ListingError error = *BuildTexture("clear layer=9", "").error;
    expectMessages({{QString("bad.pxt:2:%1: %2").arg(error.column).arg(QString::fromStdString(error.message)),
                     "File error", Dialogs::Buttons::OkCancel},
                    {"Listing cannot be read!\nNo such file", "File error", Dialogs::Buttons::OkCancel}});
    // Refused before the question: the texture and its changes stay.
    EXPECT_TRUE(dialogs.saveQuestions.empty());
    EXPECT_EQ(textureBytes(), before);
    EXPECT_TRUE(form->hasUnsavedChanges());
}

}  // namespace
}  // namespace zirvane::ui::testing
