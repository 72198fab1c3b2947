// A page control whose tabs wrap into as many rows as their captions need, as
// the design's page controls do; the row holding the chosen tab sits next to
// the pages. It stays a QTabWidget for everything else (pages, captions,
// current index, signals).
#pragma once

#include <QTabWidget>

namespace zirvane::ui {

class TabRows;

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    // A control that does not wrap keeps one row and lets captions overflow it.
    PageControl(const QString& name, bool wrap, QWidget* parent);
    // How many rows of tabs the captions take at the current width.
    int tabRowCount() const;
    // Where a tab is drawn, in the page control's coordinates.
    QRect tabRect(int index) const;
    // The tab under the mouse, or -1.
    int hoveredTab() const;
    // Moves `by` enabled pages on (back when negative), stopping at the ends
    // unless `wrap`.
    void step(int by, bool wrap);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    friend class TabRows;
    void arrange();
    TabRows* rows_;
    bool wrap_;
};

}  // namespace zirvane::ui
