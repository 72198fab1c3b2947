// The "Operations" tool window: the texture's list, one row per record with
// its number, its listing statement and a picture of the layer it wrote as it
// stood right after it. Choosing a row shows the texture as it stood after that
// step (Escape or "Back to the end" goes back); its buttons edit, delete, move,
// duplicate and insert steps, and go back and forward in the edit history. It
// only shows and asks: the main window makes every change and tells it the
// list as it then stands.
#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

#include "engine/edit/record_list.h"
#include "engine/edit/step_cache.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zirvane::ui {

class OperationsWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own that belongs to `mainWindow`; `actions` are the
    // main window's going back and forward in the history, whose keys work here too.
    OperationsWindow(QWidget* mainWindow, const QList<QAction*>& actions);

    // The rows for the list as it stands; a row keeps its picture until its
    // step's picture stands again. The chosen row stays where it can.
    void showList(const RecordList& list, const StepCache& steps);
    // The title: the texture's name and its modified mark.
    void showDocument(const QString& name, bool modified);
    // The views show step n (from 1) of the list's m, or its end.
    void showScrub(std::optional<int> n, int m);
    // The step (from 0) open on its page for "Apply to step N", or none.
    void showEditing(std::optional<int> step);
    // A line under the list: what happened, or why not.
    void showNote(const QString& text);
    // The step's statement in the line editor, which gets the focus.
    void editAsText(int step, const QString& statement);

    // The chosen row (from 0), or none; choosing one tells stepChosen.
    std::optional<int> chosenStep() const;
    void chooseStep(std::optional<int> step);
    bool insertMode() const;
    // Beside the main window, on its right where the screen area `room` has
    // space, else on its left, else at the area's right edge.
    void placeBeside(const QWidget& mainWindow, const QRect& room);

    const QImage& thumbnail(int step) const { return rows_.at(std::size_t(step)).image; }

signals:
    // A row was chosen (the views show its step), or none or the last (the end).
    void stepChosen(std::optional<int> step);
    void editRequested(int step);
    void applyRequested();
    void textApplied(int step, const QString& statement);
    void removeRequested(int step);
    void moveRequested(int from, int to);
    void duplicateRequested(int step);
    void insertModeChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closed, it leaves the views showing the texture's end.
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row {
        std::vector<std::uint8_t> record;
        // The row's text as last made, for this record at place `number`.
        QString text;
        int number = 0;
        bool pictured = false;
        StepCache::Thumbnail thumbnail{};
        QImage image;
    };
    void chosenChanged();
    void updateButtons();

    std::vector<Row> rows_;
    QListWidget* list_;
    QLabel* marker_;
    QLabel* note_;
    QLineEdit* text_;
    QPushButton* end_;
    QPushButton* edit_;
    QPushButton* apply_;
    QPushButton* textApply_;
    QPushButton* remove_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* duplicate_;
    QPushButton* insert_;
    std::optional<int> editing_;
    bool refilling_ = false;
};

}  // namespace zirvane::ui
