// Crash recovery: every window keeps its texture in a recovery file of its
// own after each change, the next start offers what a stopped window left,
// and a clean close leaves nothing. The real program is killed (SIGKILL)
// after some operations, and its texture comes back byte for byte.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "engine/core/record_walk.h"
#include "engine/formats/recovery_file.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"
#include "ui/recovery.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using zirvane::testing::Pxw;

constexpr const char* kQuestion = "Restore the texture that was open when Zirvane stopped?";
constexpr const char* kTitle = "Recovered texture";

class CrashRecovery : public FormTest {
protected:
    // The recovery files in the test's data folder, without their locks, once
    // the window's writer has caught up.
    QStringList recoveryFiles() const
    {
        if (form)
            form->flushRecovery();
        QStringList files;
        for (const QString& name : QDir(RecoveryFolder()).entryList({"recovery-*"}, QDir::Files))
            if (!name.endsWith(".lock"))
                files << QDir(RecoveryFolder()).filePath(name);
        return files;
    }
    // A new window going through the program's start-up, as after a restart.
    void restart(const QString& file = QString())
    {
        freshWindow();
        form->startWith(file);
    }
    // What the window's recovery file holds once its writer has caught up.
    std::optional<Recovery> kept() const
    {
        form->flushRecovery();
        return ReadRecoveryBytes(zirvane::testing::FileBytes(QFile::encodeName(form->recoveryPath()).toStdString()));
    }
    // The recovery file holds the texture and its file as they stand.
    void expectKept(const char* after)
    {
        const std::optional<Recovery> recovery = kept();
        ASSERT_TRUE(recovery) << after;
        EXPECT_EQ(recovery->texture, TextureFileBytes(engine())) << after;
        EXPECT_EQ(recovery->file, QFile::encodeName(form->document().file).toStdString()) << after;
        EXPECT_EQ(recovery->name, QFile::encodeName(form->document().name).toStdString()) << after;
    }
    // The start asked once and restored this texture, its pixels and its file, modified.
    void expectRestored(const std::vector<std::uint8_t>& texture, const QString& file)
    {
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text, kQuestion);
        EXPECT_EQ(dialogs.questions[0].title, kTitle);
        EXPECT_TRUE(dialogs.questionsYesByDefault[0]);
        EXPECT_EQ(TextureFileBytes(engine()), texture);
        const auto reference = std::make_unique<Engine>();
        ASSERT_TRUE(LoadTextureBytes(*reference, texture).ok);
        expectLayers(Layers(*reference));
        EXPECT_EQ(form->document().file, file);
        EXPECT_EQ(form->document().name, QFileInfo(file).fileName());
        EXPECT_TRUE(form->hasUnsavedChanges());
    }
    void clear(int layer)
    {
        choose("Clearkiezer", layer);
        click("ClearButton");
    }
    void writeTexture(const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        WriteFile(path(name), QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
};

TEST_F(CrashRecovery, EveryChangeIsKeptAndOnlyAStoppedWindowsTextureIsOffered)
{
    const struct {
        const char* after;
        std::function<void()> change;
    } steps[] = {
        {"an operation", [&] { clear(1); }},
        {"another", [&] { click("Invertknop"); }},
        {"undo", [&] { click("Undoknop"); }},
        {"a change undone", [&] { form->UndoChange(); }},
        {"a change redone", [&] { form->RedoChange(); }},
        {"undone again", [&] { form->UndoChange(); }},
        {"save", [&] {
             dialogs.saveAnswers = {path("a.pxw")};
             click("Button1");
         }},
        {"reset", [&] { click("newpxwknop"); }},
        {"load", [&] {
             dialogs.openAnswers = {path("a.pxw")};
             click("Loadpxwknop");
         }},
        {"one more operation", [&] { clear(3); }},
    };
    for (const auto& step : steps) {
        step.change();
        expectKept(step.after);
    }
    const std::vector<std::uint8_t> texture = TextureFileBytes(engine());
    ASSERT_EQ(engine().FilterCount, 3);

    // A second window, while the first is alive, offers nothing.
    FakeDialogs secondDialogs;
    {
        TForm1 second(secondDialogs, QSize(1024, 768));
        second.startWith(QString());
        second.flushRecovery();
        EXPECT_TRUE(secondDialogs.questions.empty());
        EXPECT_NE(second.recoveryPath(), form->recoveryPath());
        EXPECT_EQ(recoveryFiles().size(), 2);

        // The first stops without closing; the next start offers its texture.
        dialogs.askAnswers = {true};
        restart();
    }
    expectRestored(texture, path("a.pxw"));
    expectKept("the restore");
    // The claimed file is gone; the second window's stays, as it went without closing.
    const QStringList files = recoveryFiles();
    EXPECT_EQ(files.size(), 2);
    EXPECT_TRUE(files.contains(form->recoveryPath()));

    // A clean close leaves no recovery file and no writer thread; a new
    // texture with nothing in it is dropped without a question.
    EXPECT_TRUE(form->recoveryWriterRuns());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->recoveryWriterRuns());
    EXPECT_EQ(recoveryFiles().size(), 1);
    restart();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(recoveryFiles(), QStringList{form->recoveryPath()});
}

TEST_F(CrashRecovery, NoRemovesTheFileAndOnlyTexturesWorthRestoringAreOfferedNewestFirst)
{
    // Two windows that stopped without closing, an older with two records and
    // a newer with one, and a damaged file.
    clear(0);
    clear(1);
    const QString olderFile = form->recoveryPath();
    freshWindow();
    clear(2);
    const std::vector<std::uint8_t> newer = TextureFileBytes(engine());
    const QString newerFile = form->recoveryPath();
    freshWindow();
    WriteFile(QDir(RecoveryFolder()).filePath("recovery-damaged"), "Zirvane recovery\n\xFF");
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto& [file, age] : {std::pair{olderFile, 20}, std::pair{newerFile, 10}}) {
        QFile stamped(file);
        ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
        ASSERT_TRUE(stamped.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(recoveryFiles().size(), 4);
    ASSERT_TRUE(form->close());

    dialogs.askAnswers = {true};
    restart();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(TextureFileBytes(engine()), newer);
    // Restoring one ends the offers: the older one waits for the next start.
    EXPECT_TRUE(QFileInfo::exists(olderFile));
    EXPECT_EQ(recoveryFiles().size(), 2);
    ASSERT_TRUE(form->close());

    // No removes it, and the file given at start opens after it.
    writeTexture("b.pxw", Pxw(1, {FileRecord(Opcode::Invert, {0})}));
    dialogs.askAnswers = {false};
    restart(path("b.pxw"));
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(TextureFileBytes(engine()), bytesOf("b.pxw"));
    EXPECT_EQ(form->document().file, path("b.pxw"));
    EXPECT_FALSE(QFileInfo::exists(olderFile));
    EXPECT_EQ(recoveryFiles(), QStringList{form->recoveryPath()});

    // A restored texture counts as modified: the file given at start asks first.
    clear(3);
    dialogs.askAnswers = {true};
    dialogs.saveQuestionAnswers = {Dialogs::SaveAnswer::Cancel};
    dialogs.saveQuestions.clear();
    restart(path("b.pxw"));
    ASSERT_EQ(dialogs.saveQuestions.size(), 1u);
    EXPECT_EQ(dialogs.saveQuestions[0].text,
              "The texture has changes that are not saved. Save them before loading another texture?");
    EXPECT_EQ(engine().FilterCount, 2);
    EXPECT_EQ(form->document().file, path("b.pxw"));
    EXPECT_TRUE(form->hasUnsavedChanges());
}

TEST_F(CrashRecovery, AFileGivenAtStartOpensAndAListingWithAnErrorOpensNothing)
{
    writeTexture("c.pxw", Pxw(2, {FileRecord(Opcode::Clear, {1}), FileRecord(Opcode::Invert, {2})}));
    WriteFile(path("bad.pxt"), "invert layer=0\nwobble layer=1\n");
    restart(path("c.pxw"));
    EXPECT_EQ(TextureFileBytes(engine()), bytesOf("c.pxw"));
    EXPECT_EQ(form->document().file, path("c.pxw"));
    EXPECT_FALSE(form->hasUnsavedChanges());
    ASSERT_TRUE(form->close());

    restart(path("bad.pxt"));
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("bad.pxt:2:")) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(dialogs.messages[0].title, "File error");
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_EQ(form->document().shownName(), "New texture");
}

TEST_F(CrashRecovery, AWindowWhoseDataFolderCannotBeMadeKeepsNoRecoveryFileAndWorksOn)
{
    WriteFile(path("not a folder"), "x");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("not a folder")));
    restart();
    EXPECT_TRUE(form->recoveryPath().isEmpty());
    clear(1);
    EXPECT_EQ(engine().FilterCount, 1);
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(form->close());
}

// The recovery file's writer, on its own thread: what each change hands it
// reaches the file, the newest of a burst last; a clean close waits for it,
// ends it and leaves no file; a write the disk refuses changes nothing else.
class RecoveryWriter : public ::testing::Test {
protected:
    static Recovery StateWith(int records, const std::string& name = "a.pxw")
    {
        return {Pxw(records, std::vector(std::size_t(records), FileRecord(Opcode::Invert, {records % 4}))), "/x/" + name,
                name};
    }
    static std::optional<Recovery> Kept(const RecoveryFile& file)
    {
        return ReadRecoveryBytes(zirvane::testing::FileBytes(QFile::encodeName(file.path()).toStdString()));
    }
    static void ExpectKept(const RecoveryFile& file, const Recovery& expected, const char* after)
    {
        const std::optional<Recovery> kept = Kept(file);
        ASSERT_TRUE(kept) << after;
        EXPECT_EQ(kept->texture, expected.texture) << after;
        EXPECT_EQ(kept->file, expected.file) << after;
        EXPECT_EQ(kept->name, expected.name) << after;
    }
    QTemporaryDir folder;
};

TEST_F(RecoveryWriter, AChangeReachesTheFileAndABurstEndsWithTheNewest)
{
    RecoveryFile file(folder.path());
    ASSERT_FALSE(file.path().isEmpty());
    EXPECT_FALSE(file.writing());
    file.write(StateWith(1));
    EXPECT_TRUE(file.writing());
    file.flush();
    ExpectKept(file, StateWith(1), "one change");

    // Far more changes than the disk can take one by one.
    for (int records = 2; records <= 200; ++records)
        file.write(StateWith(records, "b" + std::to_string(records) + ".pxw"));
    file.flush();
    ExpectKept(file, StateWith(200, "b200.pxw"), "a burst");
}

TEST_F(RecoveryWriter, ACleanCloseWaitsForTheWriterAndLeavesNoFileAndNoThread)
{
    RecoveryFile file(folder.path());
    for (int records = 1; records <= 50; ++records)
        file.write(StateWith(records));
    file.remove();
    EXPECT_FALSE(file.writing());
    EXPECT_FALSE(QFileInfo::exists(file.path()));
    // A write after it makes the file again.
    file.write(StateWith(3));
    file.flush();
    ExpectKept(file, StateWith(3), "a write after the close");
    file.remove();
    EXPECT_FALSE(QFileInfo::exists(file.path()));
}

TEST_F(RecoveryWriter, AWindowThatGoesWithoutClosingLeavesItsNewestState)
{
    QString path;
    {
        RecoveryFile file(folder.path());
        path = file.path();
        for (int records = 1; records <= 50; ++records)
            file.write(StateWith(records));
    }
    const std::optional<Recovery> kept =
        ReadRecoveryBytes(zirvane::testing::FileBytes(QFile::encodeName(path).toStdString()));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->texture, StateWith(50).texture);
}

TEST_F(RecoveryWriter, AWriteTheDiskRefusesStaysSilentAndTheNextOneLands)
{
    RecoveryFile file(folder.path());
    // A folder with something in it where the file goes: nothing can be renamed over it.
    ASSERT_TRUE(QDir().mkpath(file.path() + "/in the way"));
    file.write(StateWith(1));
    file.flush();
    EXPECT_TRUE(QFileInfo(file.path()).isDir());
    EXPECT_TRUE(file.writing());

    ASSERT_TRUE(QDir(file.path()).removeRecursively());
    file.write(StateWith(2));
    file.flush();
    ExpectKept(file, StateWith(2), "the write after the refused one");
    EXPECT_EQ(QDir(folder.path()).entryList({"*"}, QDir::Files | QDir::NoDotAndDotDot).size(), 2)
        << "the file and its lock, no temporary file left";
}

// The real program, started with this test's settings and data folders.
class KilledProgram : public CrashRecovery {
protected:
    QProcess program;
    void start(const QStringList& arguments, const QString& applyRecords = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        if (!applyRecords.isEmpty())
            environment.insert("ZIRVANE_APPLY_RECORDS", applyRecords);
        program.setProcessEnvironment(environment);
        program.start(ZIRVANE_WINDOW, arguments);
        ASSERT_TRUE(program.waitForStarted(30000));
    }
    // Waits for a line of the program's standard output.
    QString line()
    {
        while (!program.canReadLine())
            if (!program.waitForReadyRead(60000))
                return QString();
        return QString::fromLocal8Bit(program.readLine()).trimmed();
    }
};

TEST_F(KilledProgram, ComesBackWithTheSameListPixelsAndFileName)
{
    const std::vector<std::vector<std::uint8_t>> opened = {FileRecord(Opcode::Plasma, {0, 3, 5, 10, 20, 0, 0, 1}),
                                                           PictureRecord(2, 0x102030, 0xF0E0D0, 0x5A)};
    const std::vector<std::vector<std::uint8_t>> applied = {
        FileRecord(Opcode::Subplasma, {1, 2, 16, 0x12, 0x34, 0x56, 0x78}), FileRecord(Opcode::Invert, {2}),
        FileRecord(Opcode::Twirl, {0, 40})};
    writeTexture("start.pxw", Pxw(2, opened));
    writeTexture("operations.pxw", Pxw(3, applied));
    std::vector<std::vector<std::uint8_t>> all = opened;
    all.insert(all.end(), applied.begin(), applied.end());
    const std::vector<std::uint8_t> expected = Pxw(5, all);

    start({path("start.pxw")}, path("operations.pxw"));
    ASSERT_EQ(line(), "applied 3 records");
    // While it runs, its file is not offered.
    restart();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(recoveryFiles().size(), 2);

    program.kill();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    dialogs.askAnswers = {true};
    restart();
    expectRestored(expected, path("start.pxw"));
    EXPECT_EQ(recoveryFiles(), QStringList{form->recoveryPath()});
    EXPECT_EQ(QDir(RecoveryFolder()).entryList({"*.lock"}, QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(KilledProgram, RefusesArgumentsThatAreNoSingleFile)
{
    for (const QStringList& arguments : {QStringList{"a.pxw", "b.pxw"}, QStringList{"--open", "a.pxw"}}) {
        start(arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(program.readAllStandardError().contains("usage: zirvane [FILE.pxw | FILE.pxt]"));
    }
}

}  // namespace
}  // namespace zirvane::ui::testing
