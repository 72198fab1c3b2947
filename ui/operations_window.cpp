#include "ui/operations_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

#include "engine/formats/listing.h"

namespace zirvane::ui {
namespace {

constexpr int kWidth = 400;
constexpr int kGap = 8;  // between the main window's frame and this one's

QImage ImageOf(const StepCache::Thumbnail& thumbnail)
{
    constexpr int side = StepCache::kThumbnailSide;
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xFF000000u | thumbnail[std::size_t(y * side + x)];
    }
    return image;
}

// A step whose picture is not there yet (its record was put in by hand).
QImage NoPicture()
{
    QImage image(StepCache::kThumbnailSide, StepCache::kThumbnailSide, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    return image;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    return button;
}

}  // namespace

OperationsWindow::OperationsWindow(QWidget* mainWindow, const QList<QAction*>& actions)
    : QWidget(mainWindow, Qt::Tool)
{
    setObjectName("Operationswindow");
    setWindowTitle("Operations");
    addActions(actions);

    auto* column = new QVBoxLayout(this);
    marker_ = new QLabel(this);
    marker_->setObjectName("Operationsmarker");
    QFont bold = marker_->font();
    bold.setBold(true);
    marker_->setFont(bold);
    column->addWidget(marker_);

    list_ = new QListWidget(this);
    list_->setObjectName("Operationslist");
    list_->setIconSize(QSize(StepCache::kThumbnailSide, StepCache::kThumbnailSide));
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setToolTip("Choose a step to see the texture as it stood after it; double-click or Return opens it, "
                      "drag it to move it");
    list_->installEventFilter(this);
    column->addWidget(list_, 1);

    auto* textRow = new QHBoxLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName("Operationstext");
    text_->setToolTip("The chosen step as a listing statement; Return puts what is written here in its place");
    textApply_ = Button(this, "Operationstextknop", "Apply text", "Puts the statement in place of the chosen step");
    textRow->addWidget(text_, 1);
    textRow->addWidget(textApply_);
    column->addLayout(textRow);

    auto* buttons = new QGridLayout;
    end_ = Button(this, "Operationsendknop", "Back to the end", "The views show the whole texture again (Escape)");
    edit_ = Button(this, "Operationseditknop", "Edit", "Opens the chosen step on its page (Return, or a double click)");
    apply_ = Button(this, "Operationsapplyknop", "Apply to step", "Puts what the page shows in place of the step opened on it");
    remove_ = Button(this, "Operationsdeleteknop", "Delete", "Takes the chosen step out (Delete)");
    up_ = Button(this, "Operationsupknop", "Move up", "Moves the chosen step one place earlier");
    down_ = Button(this, "Operationsdownknop", "Move down", "Moves the chosen step one place later");
    duplicate_ = Button(this, "Operationsduplicateknop", "Duplicate", "Puts a copy of the chosen step right after it");
    insert_ = Button(this, "Operationsinsertknop", "Insert after", "While on, Do puts its operation right after the chosen step");
    insert_->setCheckable(true);
    auto* undo = Button(this, "Operationsundoknop", "Undo change", "Goes back one change (Ctrl+Z)");
    auto* redo = Button(this, "Operationsredoknop", "Redo change", "Goes forward one change (Ctrl+Shift+Z, Ctrl+Y)");
    QPushButton* const grid[4][3] = {
        {end_, edit_, apply_}, {up_, down_, duplicate_}, {remove_, insert_, nullptr}, {undo, redo, nullptr}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (grid[r][c])
                buttons->addWidget(grid[r][c], r, c);
    column->addLayout(buttons);

    note_ = new QLabel(this);
    note_->setObjectName("Operationsnote");
    note_->setWordWrap(true);
    column->addWidget(note_);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { chosenChanged(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { emit editRequested(list_->row(item)); });
    // A drag has moved the row already: the rows follow it, and the list is told.
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                if (refilling_)
                    return;
                const int to = row > start ? row - 1 : row;
                if (start < int(rows_.size()) && to < int(rows_.size())) {
                    Row moved = std::move(rows_[std::size_t(start)]);
                    rows_.erase(rows_.begin() + start);
                    rows_.insert(rows_.begin() + to, std::move(moved));
                }
                emit moveRequested(start, to);
            });
    connect(end_, &QPushButton::clicked, this, [this] { chooseStep(std::nullopt); });
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> step = chosenStep())
            emit editRequested(*step);
    });
    connect(apply_, &QPushButton::clicked, this, &OperationsWindow::applyRequested);
    const auto applyText = [this] {
        if (const std::optional<int> step = chosenStep())
            emit textApplied(*step, text_->text());
    };
    connect(textApply_, &QPushButton::clicked, this, applyText);
    connect(text_, &QLineEdit::returnPressed, this, applyText);
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> step = chosenStep())
            emit removeRequested(*step);
    });
    connect(up_, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> step = chosenStep(); step && *step > 0)
            emit moveRequested(*step, *step - 1);
    });
    connect(down_, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> step = chosenStep(); step && *step + 1 < list_->count())
            emit moveRequested(*step, *step + 1);
    });
    connect(duplicate_, &QPushButton::clicked, this, [this] {
        if (const std::optional<int> step = chosenStep())
            emit duplicateRequested(*step);
    });
    connect(insert_, &QPushButton::toggled, this, &OperationsWindow::insertModeChanged);
    if (actions.size() == 2) {
        connect(undo, &QPushButton::clicked, actions[0], &QAction::trigger);
        connect(redo, &QPushButton::clicked, actions[1], &QAction::trigger);
    }
    auto* escape = new QShortcut(Qt::Key_Escape, this);
    connect(escape, &QShortcut::activated, this, [this] { chooseStep(std::nullopt); });

    resize(kWidth, 553);
    updateButtons();
}

bool OperationsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<int> step = chosenStep();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && step) {
            emit editRequested(*step);
            return true;
        }
        if (key->key() == Qt::Key_Delete && step) {
            emit removeRequested(*step);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OperationsWindow::closeEvent(QCloseEvent* event)
{
    chooseStep(std::nullopt);
    QWidget::closeEvent(event);
}

void OperationsWindow::showList(const RecordList& list, const StepCache& steps)
{
    const bool refilling = refilling_;
    refilling_ = true;
    const int standing = steps.ThumbnailsStanding();
    const int count = list.count();
    while (list_->count() > count)
        delete list_->takeItem(list_->count() - 1);
    rows_.resize(std::size_t(count));
    for (int k = 0; k < count; ++k) {
        Row& row = rows_[std::size_t(k)];
        QListWidgetItem* item = k < list_->count() ? list_->item(k) : nullptr;
        if (!item) {
            item = new QListWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            list_->addItem(item);
        }
        const std::span<const std::uint8_t> record = list.record(k);
        const bool sameRecord = std::equal(record.begin(), record.end(), row.record.begin(), row.record.end());
        if (!sameRecord)
            row.record.assign(record.begin(), record.end());
        // The number too: a dragged row keeps its old text until here. A
        // change rewrites few rows of many: the others keep the text made.
        if (!sameRecord || row.number != k + 1) {
            row.text = QString("%1  %2").arg(k + 1).arg(QString::fromStdString(DescribeRecord(list.header(k))));
            row.number = k + 1;
        }
        if (item->text() != row.text) {
            item->setText(row.text);
            // The whole statement, which a narrow window cuts short.
            item->setToolTip(row.text);
        }
        // A picture that stands for the step replaces the one shown; else the
        // one shown stays as long as the step is the same.
        const bool pictured = k < standing;
        if (pictured && (!row.pictured || row.thumbnail != steps.ThumbnailOf(k) || row.image.isNull())) {
            row.thumbnail = steps.ThumbnailOf(k);
            row.pictured = true;
            row.image = ImageOf(row.thumbnail);
            item->setIcon(QIcon(QPixmap::fromImage(row.image)));
        } else if (!pictured && (!sameRecord || row.image.isNull())) {
            row.pictured = false;
            row.image = NoPicture();
            item->setIcon(QIcon(QPixmap::fromImage(row.image)));
        }
    }
    refilling_ = refilling;
    updateButtons();
}

void OperationsWindow::showDocument(const QString& name, bool modified)
{
    setWindowTitle(QString("Operations — %1%2").arg(name, modified ? "*" : ""));
}

void OperationsWindow::showScrub(std::optional<int> n, int m)
{
    marker_->setText(n ? QString("The views show step %1 of %2").arg(*n).arg(m)
                       : QString("The views show the texture: %1 %2").arg(m).arg(m == 1 ? "step" : "steps"));
    end_->setEnabled(n.has_value());
}

void OperationsWindow::showEditing(std::optional<int> step)
{
    editing_ = step;
    apply_->setText(step ? QString("Apply to step %1").arg(*step + 1) : QString("Apply to step"));
    updateButtons();
}

void OperationsWindow::showNote(const QString& text) { note_->setText(text); }

void OperationsWindow::editAsText(int step, const QString& statement)
{
    chooseStep(step);
    text_->setText(statement);
    text_->setFocus();
}

std::optional<int> OperationsWindow::chosenStep() const
{
    const int row = list_->currentRow();
    return row >= 0 && row < list_->count() ? std::optional(row) : std::nullopt;
}

void OperationsWindow::chooseStep(std::optional<int> step)
{
    if (step && *step >= 0 && *step < list_->count()) {
        if (list_->currentRow() == *step)
            chosenChanged();
        else
            list_->setCurrentRow(*step);
        return;
    }
    if (list_->currentRow() < 0)
        chosenChanged();
    else
        list_->setCurrentRow(-1);
}

bool OperationsWindow::insertMode() const { return insert_->isChecked(); }

void OperationsWindow::chosenChanged()
{
    updateButtons();
    const std::optional<int> step = chosenStep();
    std::optional<RecordList> record;
    if (step && std::size_t(*step) < rows_.size())
        record = RecordList::FromBytes(rows_[std::size_t(*step)].record, 1);
    // Set again as it stands it would be drawn again.
    if (const QString statement = record ? QString::fromStdString(DescribeRecord(record->header(0))) : QString();
        text_->text() != statement)
        text_->setText(statement);
    if (refilling_)
        return;
    // The last row is the texture as it stands.
    emit stepChosen(step && *step + 1 < list_->count() ? step : std::nullopt);
}

void OperationsWindow::updateButtons()
{
    const std::optional<int> step = chosenStep();
    for (QWidget* w : std::initializer_list<QWidget*>{edit_, remove_, duplicate_, text_, textApply_})
        w->setEnabled(step.has_value());
    up_->setEnabled(step && *step > 0);
    down_->setEnabled(step && *step + 1 < list_->count());
    apply_->setEnabled(editing_.has_value());
}

void OperationsWindow::placeBeside(const QWidget& mainWindow, const QRect& room)
{
    const QRect frame = mainWindow.frameGeometry();
    const int width = std::min(kWidth, room.width());
    int x = frame.right() + 1 + kGap;
    if (x + width > room.right() + 1)
        x = frame.left() - kGap - width >= room.left() ? frame.left() - kGap - width : room.right() + 1 - width;
    setGeometry(x, std::max(room.top(), frame.top()), width, std::min(mainWindow.height(), room.height()));
}

}  // namespace zirvane::ui
