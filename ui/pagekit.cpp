#include "ui/pagekit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/guards.h"

namespace zirvane::ui {

namespace {

// A container whose layout has no margins of its own, for a control and its label or box.
QWidget* Bare(QWidget* parent, QBoxLayout*& layout, QBoxLayout::Direction direction)
{
    auto* holder = new QWidget(parent);
    layout = new QBoxLayout(direction, holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kControlSpacing);
    return holder;
}

// An up-down counter without wrap-around.
QSpinBox* Counter(QWidget* parent, const QString& name, int minimum, int maximum, int position)
{
    auto* counter = new QSpinBox(parent);
    counter->setObjectName(name);
    counter->setWrapping(false);
    counter->setRange(minimum, maximum);
    counter->setValue(position);
    return counter;
}

// The busy cursor for the length of a scope, when asked for.
class Busy {
public:
    explicit Busy(bool on) : on_(on)
    {
        if (on_)
            BeginBusy();
    }
    ~Busy()
    {
        if (on_)
            EndBusy();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool on_;
};

// The chosen layer: -1 while the chooser shows none, 0 for an operation with
// no chooser of its own.
int Target(const PageOperation& operation)
{
    return operation.target ? operation.target->itemIndex() : 0;
}

// A box the user types into: an editable line, or an up-down's text.
bool IsTypable(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* line = qobject_cast<const QLineEdit*>(widget); line && !line->isReadOnly())
            return true;
        if (qobject_cast<const QAbstractSpinBox*>(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

// Return or Enter on a page, which reaches the page when the focused control
// leaves the key alone: a focused button is pressed; in a typable box the key
// has committed what was typed and runs nothing more; anywhere else it presses
// the page's Do button, when the page has one.
class ReturnKey : public QObject {
public:
    explicit ReturnKey(QWidget* page) : QObject(page), page_(page)
    {
        setObjectName("ReturnKey");
        page->installEventFilter(this);
    }
    // The page's first Do button takes Return; a second one does not.
    void offerDo(QPushButton* doButton)
    {
        if (!doButton_)
            doButton_ = doButton;
    }
    bool hasDo() const { return doButton_ != nullptr; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (!page_->isAncestorOf(focus))
            focus = nullptr;
        if (auto* button = qobject_cast<QPushButton*>(focus)) {
            if (button->isEnabled())
                button->click();
        } else if (IsTypable(focus)) {
            // Committed by the box's own editingFinished.
        } else if (doButton_ && doButton_->isEnabled()) {
            doButton_->click();
        }
        return true;
    }

private:
    QWidget* page_;
    QPushButton* doButton_ = nullptr;
};

ReturnKey& PageReturnKey(QWidget* page)
{
    if (auto* existing = page->findChild<ReturnKey*>("ReturnKey", Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ReturnKey(page);
}

// What a typable box holds when the user is done with it (Return, or the
// focus leaving): a whole number moves the bar, held within its range;
// anything else is put back. Either way the box then shows the bar's position,
// which is what an operation reads.
void CommitTyped(QLineEdit* box, QSlider* bar)
{
    if (const std::optional<long long> typed = WholeNumber(box->text()))
        bar->setValue(int(std::clamp<long long>(*typed, bar->minimum(), bar->maximum())));
    box->setText(QString::number(bar->value()));
}

void RunDo(PageHost& host, const PageOperation& operation)
{
    if (host.replaying() || (operation.ready && !operation.ready()))
        return;
    const int layer = Target(operation);
    if (layer < 0 || !host.mayApply(operation.opcode))
        return;
    {
        Busy busy(operation.busyCursor);
        operation.run(host.engine(), layer);
    }
    host.applied();
}

// The Preview button's run under the busy cursor; a live one without it,
// which would flicker through a drag.
void RunPreview(PageHost& host, const PageOperation& operation, PreviewImage* image, bool busyCursor = true)
{
    if (host.replaying() || (operation.previewWaitsUntilReady && operation.ready && !operation.ready()))
        return;
    const int layer = Target(operation);
    if (layer < 0)
        return;
    Busy busy(busyCursor);
    Engine& e = host.engine();
    CopyToPreview(e, layer);
    const RecordingGuard recordingOff(e, false);
    operation.run(e, kPreviewBuffer);
    image->showBuffer(e.pixels(kPreviewBuffer));
}

// A page's preview following its controls as they move: the first change
// starts a frame's wait, and the preview then runs once with the controls'
// values of that moment, however many changes came in the frame. Changes
// while a preview runs (a heavy one, twirl or a long direction blur) only start
// the next wait, so previews are skipped, never queued. A preview due while a
// load or edit replays waits for its end.
class LivePreview : public QObject {
public:
    LivePreview(QWidget* page, std::function<void()> preview, std::function<bool()> replaying)
        : QObject(page), preview_(std::move(preview)), replaying_(std::move(replaying))
    {
        setObjectName("LivePreview");
        timer_.setSingleShot(true);
        timer_.setInterval(kPreviewFrameMs);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (replaying_()) {
                timer_.start();
                return;
            }
            preview_();
        });
        const auto changed = [this] {
            if (!timer_.isActive())
                timer_.start();
        };
        for (QSlider* bar : page->findChildren<QSlider*>())
            connect(bar, &QSlider::valueChanged, this, changed);
        for (QSpinBox* counter : page->findChildren<QSpinBox*>())
            connect(counter, &QSpinBox::valueChanged, this, changed);
        for (RadioGroup* group : page->findChildren<RadioGroup*>())
            connect(group, &RadioGroup::clicked, this, changed);
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            connect(box, &QCheckBox::toggled, this, changed);
        // The seed shown changes with Randomize and with a typed seed.
        for (SeedBox* seed : page->findChildren<SeedBox*>())
            connect(seed, &QLineEdit::textChanged, this, changed);
    }

private:
    std::function<void()> preview_;
    std::function<bool()> replaying_;
    QTimer timer_;
};

}  // namespace

std::optional<long long> WholeNumber(const QString& text)
{
    static const QRegularExpression digits("^\\s*([+-]?)0*([0-9]{1,18})\\s*$");
    static const QRegularExpression tooLong("^\\s*([+-]?)[0-9]+\\s*$");
    if (const QRegularExpressionMatch match = digits.match(text); match.hasMatch()) {
        const long long value = match.captured(2).toLongLong();
        return match.captured(1) == "-" ? -value : value;
    }
    // More digits than any range here: the far end on its side.
    if (const QRegularExpressionMatch match = tooLong.match(text); match.hasMatch())
        return match.captured(1) == "-" ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return std::nullopt;
}

void BeginBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void EndBusy() { QApplication::restoreOverrideCursor(); }

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) { setFixedSize(kPreviewSide, kPreviewSide); }

void PreviewImage::showBuffer(const Layer& buffer)
{
    image_ = QImage(kPreviewSide, kPreviewSide, QImage::Format_RGB32);
    for (int i = 0; i < kPreviewSide; ++i) {
        auto* line = reinterpret_cast<std::uint32_t*>(image_.scanLine(i));
        const std::uint32_t* source = buffer.data() + 2 * i * kSide;
        // The image's words are 0xffRRGGBB, the buffer's order with an opaque top byte.
        for (int j = 0; j < kPreviewSide; ++j)
            line[j] = 0xFF000000u | (source[2 * j] & 0xFFFFFFu);
    }
    ++pictures_;
    update();
}

void PreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!image_.isNull()) {
        painter.drawImage(0, 0, image_);
        return;
    }
    // Before the first preview: an empty well, so the page shows where it will appear.
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

SeedBox::SeedBox(Engine& e, QWidget* parent) : QLineEdit(parent), engine_(e)
{
    setToolTip("The seed the next Do uses; type a number from 0 to 4,294,967,295 to use that one");
    setFixedWidth(fontMetrics().horizontalAdvance("4294967295") + 12);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (const std::optional<long long> typed = WholeNumber(text()); typed && *typed >= 0 && *typed <= 0xFFFFFFFFll) {
            engine_.GlobalSeed = std::uint32_t(*typed);
            RefreshSeedBoxes(window());
        } else {
            showSeed();
        }
    });
    showSeed();
}

void SeedBox::showSeed()
{
    const QString seed = QString::number(engine_.GlobalSeed);
    if (text() != seed)
        setText(seed);
}

void SeedBox::showEvent(QShowEvent* event)
{
    showSeed();
    QLineEdit::showEvent(event);
}

void RefreshSeedBoxes(QWidget* window)
{
    for (SeedBox* box : window->findChildren<SeedBox*>())
        box->showSeed();
}

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, int itemIndex,
                       int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    const int count = int(items.size());
    columns = std::max(1, columns);
    // Items run down each column before the next one starts.
    const int rows = std::max(1, (count + columns - 1) / columns);
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(name + QString::number(i));
        group_->addButton(button, i);
        button->installEventFilter(this);
        grid->addWidget(button, i % rows, i / rows);
    }
    setItemIndex(itemIndex);
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    // Tab enters the group at its chosen item, not at its first.
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QAbstractButton* checked = group_->checkedButton();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && checked && checked != watched)
            checked->setFocus(reason);
    }
    return false;
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QAbstractButton* RadioGroup::item(int index) const { return group_->button(index); }

PageKit::PageKit(PageHost& host, QWidget* page) : host_(host), page_(page), column_(nullptr)
{
    PageReturnKey(page);
    // A second kit on the same page goes on adding to its column.
    if ((column_ = qobject_cast<QBoxLayout*>(page->layout())))
        return;
    column_ = new QVBoxLayout(page);
    column_->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column_->setSpacing(kControlSpacing);
    column_->addStretch();
}

void PageKit::place(QWidget* widget)
{
    if (row_)
        row_->addWidget(widget, rowKind_ == Row::SharedWidth ? 1 : 0, Qt::AlignTop);
    else
        column_->insertWidget(column_->count() - 1, widget);
}

QWidget* PageKit::add(QWidget* widget)
{
    widget->setParent(page_);
    place(widget);
    return widget;
}

void PageKit::beginRow(Row row)
{
    endRow();
    rowKind_ = row;
    row_ = new QHBoxLayout;
    row_->setSpacing(kControlSpacing);
    column_->insertLayout(column_->count() - 1, row_);
}

void PageKit::endRow()
{
    if (!row_)
        return;
    if (rowKind_ == Row::Natural)
        row_->addStretch();
    row_ = nullptr;
}

RadioGroup* PageKit::layerChooser(const QString& name, const QString& caption, int itemIndex, int columns)
{
    return radioGroup(name, caption, {"0", "1", "2", "3"}, itemIndex, columns);
}

RadioGroup* PageKit::channelChooser(const QString& name, const QString& caption, int itemIndex, int columns)
{
    return radioGroup(name, caption, {"R", "G", "B"}, itemIndex, columns);
}

RadioGroup* PageKit::radioGroup(const QString& name, const QString& caption, const QStringList& items,
                                int itemIndex, int columns)
{
    auto* group = new RadioGroup(name, caption, items, itemIndex, columns, page_);
    place(group);
    return group;
}

QSlider* PageKit::trackBar(const QString& name, const QString& boxName, const QString& label, int minimum,
                           int maximum, int position, bool typable)
{
    QBoxLayout* column;
    QWidget* holder = Bare(page_, column, QBoxLayout::TopToBottom);
    if (!label.isEmpty())
        column->addWidget(new QLabel(label, holder));
    QBoxLayout* line;
    QWidget* lineHolder = Bare(holder, line, QBoxLayout::LeftToRight);
    column->addWidget(lineHolder);

    auto* bar = new QSlider(Qt::Horizontal, lineHolder);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    bar->setValue(position);
    auto* mirror = new QLineEdit(QString::number(bar->value()), lineHolder);
    mirror->setObjectName(boxName);
    mirror->setReadOnly(!typable);
    if (typable)
        QObject::connect(mirror, &QLineEdit::editingFinished, bar, [mirror, bar] { CommitTyped(mirror, bar); });
    mirror->setFixedWidth(kBoxWidth);
    line->addWidget(bar, 1);
    line->addWidget(mirror);
    QObject::connect(bar, &QSlider::valueChanged, mirror, [mirror](int value) { mirror->setText(QString::number(value)); });
    place(holder);
    return bar;
}

QSpinBox* PageKit::upDown(const QString& name, const QString& boxName, const QString& label, int minimum,
                          int maximum, int position)
{
    QBoxLayout* line;
    QWidget* holder = Bare(page_, line, QBoxLayout::LeftToRight);
    if (!label.isEmpty())
        line->addWidget(new QLabel(label, holder));
    QSpinBox* counter = Counter(holder, name, minimum, maximum, position);
    if (!boxName.isEmpty()) {
        auto* mirror = new QLineEdit(QString::number(counter->value()), holder);
        mirror->setObjectName(boxName);
        mirror->setReadOnly(true);
        mirror->setFixedWidth(kBoxWidth);
        line->addWidget(mirror);
        // Beside its box the counter is only the arrows, as an up-down is.
        counter->setFixedWidth(kArrowsWidth);
        QObject::connect(counter, &QSpinBox::valueChanged, mirror,
                         [mirror](int value) { mirror->setText(QString::number(value)); });
    }
    line->addWidget(counter);
    line->addStretch();
    place(holder);
    return counter;
}

QSpinBox* PageKit::upDownOverLabel(const QString& name, const QString& valueName, const QString& caption,
                                   int minimum, int maximum, int position)
{
    QBoxLayout* column;
    QWidget* holder = Bare(page_, column, QBoxLayout::TopToBottom);
    column->setSpacing(2);
    QBoxLayout* line;
    QWidget* lineHolder = Bare(holder, line, QBoxLayout::LeftToRight);
    QSpinBox* counter = Counter(lineHolder, name, minimum, maximum, position);
    counter->setFixedWidth(kArrowsWidth);
    auto* value = new QLabel(QString::number(position), lineHolder);
    value->setObjectName(valueName);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QString::number(maximum)));
    QObject::connect(counter, &QSpinBox::valueChanged, value, [value](int v) { value->setText(QString::number(v)); });
    line->addWidget(counter);
    line->addWidget(value);
    column->addWidget(lineHolder, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(caption, holder), 0, Qt::AlignHCenter);
    place(holder);
    return counter;
}

QLineEdit* PageKit::box(const QString& name, const QString& text, bool readOnly)
{
    auto* edit = new QLineEdit(text, page_);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    place(edit);
    return edit;
}

QPushButton* PageKit::button(const QString& name, const QString& caption)
{
    auto* push = new QPushButton(caption, page_);
    push->setObjectName(name);
    place(push);
    return push;
}

SeedBox* PageKit::seedBox(const QString& name)
{
    auto* box = new SeedBox(engine(), page_);
    box->setObjectName(name);
    place(box);
    return box;
}

QLabel* PageKit::label(const QString& text)
{
    auto* caption = new QLabel(text, page_);
    place(caption);
    return caption;
}

void PageKit::labelRow(const QStringList& captions)
{
    auto* holder = new QWidget(page_);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < captions.size(); ++i) {
        if (i > 0)
            line->addStretch();
        line->addWidget(new QLabel(captions[i], holder));
    }
    place(holder);
}

void PageKit::doAndPreview(const DoAndPreviewButtons& buttons, const PageOperation& operation)
{
    operations_.push_back(operation);
    doButton(buttons.doName, buttons.doCaption, operation);
    if (buttons.previewName)
        previewButton(buttons.previewName, buttons.imageName, operation);
}

QPushButton* PageKit::doButton(const QString& name, const QString& caption, const PageOperation& operation)
{
    QPushButton* push = button(name, caption);
    PageHost* host = &host_;
    QObject::connect(push, &QPushButton::clicked, push, [host, operation] { RunDo(*host, operation); });
    ReturnKey& returnKey = PageReturnKey(page_);
    if (!returnKey.hasDo()) {
        returnKey.offerDo(push);
        push->setToolTip(caption + " (Return)");
    }
    return push;
}

void PageKit::previewButton(const QString& name, const QString& imageName, const PageOperation& operation)
{
    QBoxLayout* line;
    QWidget* holder = Bare(page_, line, QBoxLayout::LeftToRight);
    auto* push = new QPushButton("Preview", holder);
    push->setObjectName(name);
    push->setToolTip("Runs the operation on a copy of the chosen layer and shows it here; the layers and the "
                     "list stay as they are");
    auto* image = new PreviewImage(holder);
    image->setObjectName(imageName);
    line->addWidget(push, 0, Qt::AlignTop);
    line->addWidget(image);
    line->addStretch();
    place(holder);
    PageHost* host = &host_;
    QObject::connect(push, &QPushButton::clicked, push,
                     [host, operation, image] { RunPreview(*host, operation, image); });
    new LivePreview(page_, [host, operation, image] { RunPreview(*host, operation, image, false); },
                    [host] { return host->replaying(); });
}

}  // namespace zirvane::ui
