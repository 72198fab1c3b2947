#include "ui/page_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace zirvane::ui {

namespace {
constexpr int kTabPadding = 6;  // each side of a caption
}

// The tabs, drawn with the style's own tab pieces, in rows.
class TabRows : public QWidget {
public:
    explicit TabRows(PageControl& owner) : QWidget(&owner), owner_(owner)
    {
        setObjectName("TabRows");
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
        // Tab reaches the tabs, as it does a tab bar's; a click chooses a page without taking the focus.
        setFocusPolicy(Qt::TabFocus);
    }

    int hovered() const { return hovered_; }

    int tabHeight() const { return fontMetrics().height() + 8; }

    // Rows of tab indices, front row first, for a given width.
    std::vector<std::vector<int>> rowsFor(int width) const
    {
        std::vector<std::vector<int>> rows(1);
        int used = 0;
        for (int i = 0; i < owner_.count(); ++i) {
            const int tab = captionWidth(i);
            if (owner_.wrap_ && !rows.back().empty() && used + tab > width) {
                rows.emplace_back();
                used = 0;
            }
            rows.back().push_back(i);
            used += tab;
        }
        return rows;
    }

    // The tab rectangles at the current size, and the rows in the order they are drawn.
    std::vector<QRect> layoutTabs() const
    {
        std::vector<std::vector<int>> rows = rowsFor(width());
        // The row with the chosen tab moves down to touch the pages.
        const int current = owner_.currentIndex();
        for (std::size_t r = 0; r + 1 < rows.size(); ++r)
            if (std::find(rows[r].begin(), rows[r].end(), current) != rows[r].end()) {
                std::swap(rows[r], rows.back());
                break;
            }
        std::vector<QRect> rects(owner_.count());
        const bool justify = rows.size() > 1;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            int natural = 0;
            for (int i : rows[r])
                natural += captionWidth(i);
            const int spare = justify ? std::max(0, width() - natural) : 0;
            int x = 0;
            for (std::size_t k = 0; k < rows[r].size(); ++k) {
                const int i = rows[r][k];
                // Spread the spare width so the row ends at the right edge.
                const int extra = int(spare * (k + 1) / rows[r].size() - spare * k / rows[r].size());
                const int w = captionWidth(i) + extra;
                rects[i] = QRect(x, int(r) * tabHeight(), w, tabHeight());
                x += w;
            }
        }
        return rects;
    }

    int captionWidth(int index) const
    {
        return fontMetrics().horizontalAdvance(owner_.tabText(index)) + 2 * kTabPadding;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        const std::vector<QRect> rects = layoutTabs();
        const int current = owner_.currentIndex();
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < int(rects.size()); ++i) {
                // The chosen tab last, so it overlaps its neighbours.
                if ((i == current) != (pass == 1))
                    continue;
                QStyleOptionTab option;
                option.initFrom(this);
                option.shape = QTabBar::RoundedNorth;
                option.rect = rects[i];
                option.text = owner_.tabText(i);
                option.position = QStyleOptionTab::Middle;
                option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
                if (i == current)
                    option.state |= QStyle::State_Selected;
                if (i == hovered_)
                    option.state |= QStyle::State_MouseOver;
                if (!owner_.isTabEnabled(i))
                    option.state &= ~QStyle::State_Enabled;
                // The style's shape with a caption of our own: the style's label
                // would add more padding than the design's narrow tabs have.
                painter.drawControl(QStyle::CE_TabBarTabShape, option);
                // Hot tracking, drawn here because not every style draws it: the
                // tab under the mouse lights up in the highlight colour.
                const bool hot = i == hovered_ && i != current && owner_.isTabEnabled(i);
                if (hot) {
                    QColor tint = option.palette.color(QPalette::Highlight);
                    tint.setAlpha(40);
                    painter.fillRect(rects[i].adjusted(2, 2, -2, 0), tint);
                }
                painter.drawItemText(rects[i], Qt::AlignCenter, option.palette, owner_.isTabEnabled(i),
                                     option.text, hot ? QPalette::Highlight : QPalette::WindowText);
                if (i == current && hasFocus()) {
                    QStyleOptionFocusRect focus;
                    focus.initFrom(this);
                    focus.rect = rects[i].adjusted(3, 3, -3, -3);
                    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
                }
            }
    }

    // With the focus on the tabs, the arrow keys move to the tab beside the
    // chosen one, Home and End to the first and last.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->modifiers() & ~Qt::KeypadModifier) {
            event->ignore();
            return;
        }
        switch (event->key()) {
        case Qt::Key_Left:
            owner_.step(-1, false);
            break;
        case Qt::Key_Right:
            owner_.step(1, false);
            break;
        case Qt::Key_Home:
            owner_.step(-owner_.count(), false);
            break;
        case Qt::Key_End:
            owner_.step(owner_.count(), false);
            break;
        default:
            event->ignore();
        }
    }

    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const int index = tabAt(event->position().toPoint());
        if (index >= 0 && owner_.isTabEnabled(index))
            owner_.setCurrentIndex(index);
    }

    void mouseMoveEvent(QMouseEvent* event) override { hover(tabAt(event->position().toPoint())); }
    void leaveEvent(QEvent*) override { hover(-1); }

private:
    int tabAt(QPoint point) const
    {
        const std::vector<QRect> rects = layoutTabs();
        for (int i = 0; i < int(rects.size()); ++i)
            if (rects[i].contains(point))
                return i;
        return -1;
    }

    // Hot tracking: the tab under the mouse lights up.
    void hover(int index)
    {
        if (index != hovered_) {
            hovered_ = index;
            update();
        }
    }

    PageControl& owner_;
    int hovered_ = -1;
};

PageControl::PageControl(const QString& name, bool wrap, QWidget* parent)
    : QTabWidget(parent), rows_(new TabRows(*this)), wrap_(wrap)
{
    setObjectName(name);
    tabBar()->hide();
    tabBar()->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(rows_);
    connect(this, &QTabWidget::currentChanged, rows_, [this] {
        rows_->update();
        arrange();
    });
}

int PageControl::tabRowCount() const { return int(rows_->rowsFor(width()).size()); }

QRect PageControl::tabRect(int index) const
{
    const std::vector<QRect> rects = rows_->layoutTabs();
    return index >= 0 && index < int(rects.size()) ? rects[index] : QRect();
}

int PageControl::hoveredTab() const { return rows_->hovered(); }

void PageControl::step(int by, bool wrap)
{
    const int n = count();
    if (n == 0)
        return;
    int index = currentIndex();
    const int direction = by < 0 ? -1 : 1;
    for (int left = std::min(std::abs(by), n), tries = n; left > 0 && tries > 0; --tries) {
        int next = index + direction;
        if (next < 0 || next >= n) {
            if (!wrap)
                break;
            next = (next + n) % n;
        }
        index = next;
        if (isTabEnabled(index))
            --left;
    }
    if (isTabEnabled(index))
        setCurrentIndex(index);
}

// Ctrl+Tab and Ctrl+PageDown go to the next page, Ctrl+Shift+Tab and
// Ctrl+PageUp to the one before, round from the last to the first; they reach
// here from the focused tabs and from any control on the pages.
void PageControl::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    const bool controlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    const int key = event->key();
    if ((control && (key == Qt::Key_Tab || key == Qt::Key_PageDown)))
        step(1, true);
    else if ((controlShift && (key == Qt::Key_Backtab || key == Qt::Key_Tab)) || (control && key == Qt::Key_PageUp))
        step(-1, true);
    else
        event->ignore();
}

void PageControl::arrange()
{
    const int tabsHeight = tabRowCount() * rows_->tabHeight();
    rows_->setGeometry(0, 0, width(), tabsHeight);
    rows_->raise();
    if (auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        stack->setGeometry(QRect(0, tabsHeight, width(), height() - tabsHeight).adjusted(frame, frame, -frame, -frame));
    }
    update();
}

// QTabWidget lays its pages out again on these events; the rows go on top of that.
bool PageControl::event(QEvent* event)
{
    const bool handled = QTabWidget::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
    case QEvent::FontChange:
        arrange();
        break;
    default:
        break;
    }
    return handled;
}

void PageControl::resizeEvent(QResizeEvent* event)
{
    QTabWidget::resizeEvent(event);
    arrange();
}

void PageControl::showEvent(QShowEvent* event)
{
    QTabWidget::showEvent(event);
    arrange();
}

void PageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    const int tabsHeight = tabRowCount() * rows_->tabHeight();
    option.rect = QRect(0, tabsHeight, width(), height() - tabsHeight);
    option.tabBarSize = QSize(0, 0);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

void PageControl::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    arrange();
}

void PageControl::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    arrange();
}

}  // namespace zirvane::ui
