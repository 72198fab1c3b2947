// A main window with scripted dialogs, for the window tests: no test ever
// waits on a real dialog.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/records.h"
#include "generators/generators.h"
#include "support/files.h"
#include "support/records.h"
#include "ui/Unit1.h"
#include "ui/dialogs.h"
#include "ui/pagekit.h"

namespace zirvane::ui::testing {

using zirvane::testing::FileRecord;
using zirvane::testing::LastRecord;
using zirvane::testing::ListBytes;
using zirvane::testing::PictureRecord;
using zirvane::testing::RecordAt;

// Records every dialog the window opens and answers from scripts. An empty
// script answers "cancelled" for files and colours, and `defaultAnswer` for questions.
class FakeDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        QString title;
        Buttons buttons;
    };
    struct FileRequest {
        QString filter;
        QString defaultSuffix;  // empty for the open dialog
        QStringList moreFilters = {};  // the further file types a dialog offered
        int initialType = 0;           // the file type it opened on
    };

    void message(const QString& text, const QString& title, Buttons buttons) override
    {
        messages.push_back({text, title, buttons});
        if (onMessage)
            onMessage();
    }
    bool ask(const QString& text, const QString& title, bool yesIsDefault = false) override
    {
        questions.push_back({text, title, Buttons::OkCancel});
        questionsYesByDefault.push_back(yesIsDefault);
        return Next(askAnswers, defaultAnswer);
    }
    SaveAnswer askToSave(const QString& text, const QString& title) override
    {
        saveQuestions.push_back({text, title, Buttons::OkCancel});
        return Next(saveQuestionAnswers, defaultSaveQuestionAnswer);
    }
    std::optional<QString> openFile(const QString& filter) override
    {
        openRequests.push_back({filter, {}});
        return Next<std::optional<QString>>(openAnswers, std::nullopt);
    }
    std::optional<QString> saveFile(const QString& filter, const QString& defaultSuffix) override
    {
        saveRequests.push_back({filter, defaultSuffix});
        return Next<std::optional<QString>>(saveAnswers, std::nullopt);
    }
    using Dialogs::openFileOfTypes;
    std::optional<OpenChoice> openFileOfTypes(const QStringList& filters, int initialType) override
    {
        openRequests.push_back({filters.front(), {}, filters.mid(1), initialType});
        const std::optional<QString> name = Next<std::optional<QString>>(openAnswers, std::nullopt);
        const int type = Next(openTypeAnswers, initialType);
        return name ? std::optional<OpenChoice>(OpenChoice{*name, type}) : std::nullopt;
    }
    std::optional<SaveChoice> saveFileOfTypes(const std::vector<FileType>& types) override
    {
        QStringList more;
        for (std::size_t i = 1; i < types.size(); ++i)
            more << types[i].filter;
        saveRequests.push_back({types.front().filter, types.front().defaultSuffix, more});
        const std::optional<QString> name = Next<std::optional<QString>>(saveAnswers, std::nullopt);
        const int type = Next(saveTypeAnswers, 0);
        return name ? std::optional<SaveChoice>(SaveChoice{*name, type}) : std::nullopt;
    }
    std::optional<QColor> chooseColour(const QColor& initial) override
    {
        colourRequests.push_back(initial);
        return Next<std::optional<QColor>>(colourAnswers, std::nullopt);
    }
    void showModal(QDialog& dialog) override
    {
        modals.push_back(dialog.windowTitle());
        if (onModal)
            onModal(dialog);
    }

    // Scripts, answered front first.
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<int> saveTypeAnswers;  // the file type chosen in a save dialog; 0 when empty
    std::deque<int> openTypeAnswers;  // the file type chosen in an open dialog; the one it opened on when empty
    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<bool> askAnswers;
    bool defaultAnswer = true;
    // Save / Discard / Cancel before unsaved work would go.
    std::deque<SaveAnswer> saveQuestionAnswers;
    SaveAnswer defaultSaveQuestionAnswer = SaveAnswer::Discard;
    // Runs after a message is recorded (a test's hook into the middle of a handler).
    std::function<void()> onMessage;
    // Acts in one of the program's own boxes while it shows (sets its controls,
    // presses its buttons); without it the box closes untouched, as cancelled.
    std::function<void(QDialog&)> onModal;

    // What was shown.
    std::vector<Message> messages;
    std::vector<Message> questions;
    std::vector<bool> questionsYesByDefault;  // what Return answers each question
    std::vector<Message> saveQuestions;  // their buttons are always Save, Discard, Cancel
    std::vector<FileRequest> openRequests;
    std::vector<FileRequest> saveRequests;
    std::vector<QColor> colourRequests;
    std::vector<QString> modals;  // window titles

private:
    template <class T>
    static T Next(std::deque<T>& script, const T& fallback)
    {
        if (script.empty())
            return fallback;
        const T answer = std::move(script.front());
        script.pop_front();
        return answer;
    }
};

// Writes a whole file; fails the test when it cannot be created.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The texts of every label inside `widget`.
inline QStringList LabelTexts(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// The page tests' layers: a hash of the pixel index, another for each layer,
// with its `shift` lowest bits dropped.
inline void FillLayers(Engine& e, int shift = 7)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (std::uint32_t i = 0; i < kPixels; ++i)
            e.pixels(layer)[i] = (i * (2654435761u + 40503u * layer) >> shift) & 0xFFFFFF;
}

// Copies of the four layers.
inline std::vector<Layer> Layers(const Engine& e) { return {e.pixels(0), e.pixels(1), e.pixels(2), e.pixels(3)}; }

// The four layers `operation` makes, called directly, of layers filled by FillLayers(shift).
inline std::vector<Layer> ReferenceLayers(const std::function<void(Engine&)>& operation, int shift = 7)
{
    const auto reference = std::make_unique<Engine>();
    FillLayers(*reference, shift);
    operation(*reference);
    return Layers(*reference);
}

// A recorded picture in each layer: byte i of layer L's picture is
// i * (L + step) ^ (i >> shift) * factor, painted in colour0 * (L + 1) and
// colour1 - colour1Step * L, which also become the engine's picture colours.
struct PicturePattern {
    int step, shift, factor;
    std::uint32_t colour0, colour1, colour1Step;
};
inline void RecordPictures(Engine& e, const PicturePattern& p)
{
    std::vector<std::uint8_t> picture(kPictureBytes);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        for (int i = 0; i < kPictureBytes; ++i)
            picture[i] = std::uint8_t(i * (layer + p.step) ^ (i >> p.shift) * p.factor);
        e.PictureColour0 = p.colour0 * std::uint32_t(layer + 1);
        e.PictureColour1 = p.colour1 - p.colour1Step * std::uint32_t(layer);
        GeneratePicture(e, layer, picture.data(), e.PictureColour0, e.PictureColour1);
    }
}

// Passes the window's outlets on and notes the cursor each time the count box
// is written, which every operation does from inside its run: -1 for the
// default cursor, else the override cursor's shape.
class CursorSpy : public Outlets {
public:
    explicit CursorSpy(TForm1& form) : form_(form) { form_.engine().setOutlets(this); }
    ~CursorSpy() override { form_.engine().setOutlets(&form_); }
    CursorSpy(const CursorSpy&) = delete;
    CursorSpy& operator=(const CursorSpy&) = delete;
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

// A main window on a 1024 x 768 screen with fake dialogs.
class FormTest : public ::testing::Test {
protected:
    FormTest()
    {
        // Settings and recovery files of the test's own, which its later
        // windows find again as a restarted program would.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath("config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
        freshWindow();
    }
    ~FormTest() override
    {
        form.reset();
        // Back to the test program's own scratch folder (main.cpp).
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
        qputenv("XDG_DATA_HOME", processDataHome_);
    }

    // Replaces the window by a new one, as at start-up; the dialogs' record stays.
    void freshWindow() { form = std::make_unique<TForm1>(dialogs, QSize(1024, 768)); }
    // A fresh window whose layers hold FillLayers(shift); gives back those layers.
    std::vector<Layer> freshFilledWindow(int shift = 7)
    {
        freshWindow();
        FillLayers(engine(), shift);
        return Layers(engine());
    }
    Engine& engine() { return form->engine(); }

    // A named control of the window; fails the test when there is none.
    template <class Control>
    Control* find(const QString& name)
    {
        auto* control = form->findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    void click(const QString& buttonName)
    {
        if (auto* button = find<QAbstractButton>(buttonName))
            button->click();
    }
    // Picks an item of a radio group as the user would.
    void choose(const QString& groupName, int index)
    {
        if (auto* group = find<RadioGroup>(groupName))
            group->item(index)->click();
    }
    // Moves a track bar.
    void slide(const QString& barName, int position)
    {
        if (auto* slider = find<QSlider>(barName))
            slider->setValue(position);
    }
    // Sets an up-down counter.
    void count(const QString& upDownName, int position)
    {
        if (auto* counter = find<QSpinBox>(upDownName))
            counter->setValue(position);
    }
    // Picks an item of a list (the Examples) as the user would: the list's
    // activation, with the item chosen.
    void pick(const QString& listName, int index)
    {
        if (auto* list = find<QComboBox>(listName)) {
            list->setCurrentIndex(index);
            emit list->activated(index);
        }
    }
    // Drags one file over `target` (the window when null) and drops it there;
    // whether anything took it.
    bool drop(const QString& file, QWidget* target = nullptr)
    {
        if (!target)
            target = form.get();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
    QString text(const QString& editName)
    {
        auto* edit = find<QLineEdit>(editName);
        return edit ? edit->text() : QString();
    }
    void paint(int layer, std::uint32_t colour) { engine().pixels(layer).fill(colour); }
    // The recorded list's bytes.
    std::vector<std::uint8_t> list() const { return ListBytes(form->engine()); }

    // The messages shown so far are these, in this order.
    void expectMessages(const std::vector<FakeDialogs::Message>& expected)
    {
        ASSERT_EQ(dialogs.messages.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(dialogs.messages[i].text, expected[i].text) << i;
            EXPECT_EQ(dialogs.messages[i].title, expected[i].title) << i;
            EXPECT_EQ(dialogs.messages[i].buttons, expected[i].buttons) << i;
        }
    }
    void expectLayers(const std::vector<Layer>& expected)
    {
        for (int layer = 0; layer < kLayerCount; ++layer)
            EXPECT_EQ(engine().pixels(layer), expected[layer]) << "layer " << layer;
    }
    // A file in the test's scratch folder, and its bytes.
    QString path(const QString& name) const { return folder.filePath(name); }
    std::vector<std::uint8_t> bytesOf(const QString& name) const
    {
        return zirvane::testing::FileBytes(QFile::encodeName(path(name)).toStdString());
    }
    // Writes `size` bytes of `fill` into the scratch folder; gives back the path.
    QString rawFile(const QString& name, int size, std::uint8_t fill = 0)
    {
        const QString file = path(name);
        WriteFile(file, QByteArray(size, char(fill)));
        return file;
    }

    QByteArray processDataHome_ = qgetenv("XDG_DATA_HOME");
    QTemporaryDir home;  // before the window: its settings and recovery files live here
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
    QTemporaryDir folder;
};

// The window shown and active, for what the window system delivers only so:
// key presses that reach shortcuts, double clicks, drops.
class ShownFormTest : public FormTest {
protected:
    ShownFormTest()
    {
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void press(QKeySequence keys)
    {
        const QKeyCombination combination = keys[0];
        QTest::keyClick(form.get(), combination.key(), combination.keyboardModifiers());
    }
};

}  // namespace zirvane::ui::testing
