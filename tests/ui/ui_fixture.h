// A main window with scripted dialogs, for the window tests: no test ever
// waits on a real dialog.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "ui/Unit1.h"
#include "ui/dialogs.h"
#include "ui/pagekit.h"

namespace zirvane::ui::testing {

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
    };

    void message(const QString& text, const QString& title, Buttons buttons) override
    {
        messages.push_back({text, title, buttons});
        if (onMessage)
            onMessage();
    }
    bool ask(const QString& text, const QString& title) override
    {
        questions.push_back({text, title, Buttons::OkCancel});
        return Next(askAnswers, defaultAnswer);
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
    std::optional<QString> openFileOfTypes(const QStringList& filters) override
    {
        openRequests.push_back({filters.front(), {}, filters.mid(1)});
        return Next<std::optional<QString>>(openAnswers, std::nullopt);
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
    void showModal(QDialog& dialog) override { modals.push_back(dialog.windowTitle()); }

    // Scripts, answered front first.
    std::deque<std::optional<QString>> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<int> saveTypeAnswers;  // the file type chosen in a save dialog; 0 when empty
    std::deque<std::optional<QColor>> colourAnswers;
    std::deque<bool> askAnswers;
    bool defaultAnswer = true;
    // Runs after a message is recorded (a test's hook into the middle of a handler).
    std::function<void()> onMessage;

    // What was shown.
    std::vector<Message> messages;
    std::vector<Message> questions;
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

// A whole file's bytes; empty when it cannot be read.
inline std::vector<std::uint8_t> FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return {data.begin(), data.end()};
}

// A main window on a 1024 x 768 screen with fake dialogs.
class FormTest : public ::testing::Test {
protected:
    FormTest() : form(std::make_unique<TForm1>(dialogs, QSize(1024, 768))) {}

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
    QString text(const QString& editName)
    {
        auto* edit = find<QLineEdit>(editName);
        return edit ? edit->text() : QString();
    }

    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

}  // namespace zirvane::ui::testing
