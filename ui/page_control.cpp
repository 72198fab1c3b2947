#include "ui/page_control.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

#include <algorithm>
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
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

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
                painter.drawItemText(rects[i], Qt::AlignCenter, option.palette, owner_.isTabEnabled(i),
                                     option.text, QPalette::WindowText);
            }
    }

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
    connect(this, &QTabWidget::currentChanged, rows_, [this] {
        rows_->update();
        arrange();
    });
}

int PageControl::tabRowCount() const { return int(rows_->rowsFor(width()).size()); }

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
