// The pie gauge (Tussengauge): progress inside one long operation, drawn as
// the filled share of an ellipse with the percentage over it.
#pragma once

#include <QPixmap>
#include <QProgressBar>
#include <QString>
#include <QWidget>

namespace zirvane::ui {

class PieGauge : public QWidget {
    Q_OBJECT
public:
    explicit PieGauge(QWidget* parent);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    void setRange(int minimum, int maximum);
    // Held within the range.
    void setPosition(int position);
    // 0-100, truncated; 0 for an empty range.
    int percentDone() const;
    // The percent it was last drawn with, or -1 before it was drawn.
    int percentDrawn() const { return percentDrawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int percentDrawn_ = -1;
};

// The replay gauge (CGauge1): a progress bar whose drawing is kept and drawn
// again as it was while it would show the same. Every change ends by filling
// it, so most changes ask it to draw what it showed already, and the style's
// rounded, antialiased bar cost more than the rest of an undo.
class ReplayGauge : public QProgressBar {
    Q_OBJECT
public:
    explicit ReplayGauge(QWidget* parent);
    // Whether the last drawing came from the one kept.
    bool drewKept() const { return drewKept_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString keptFor_;
    QPixmap kept_;
    bool drewKept_ = false;
};

}  // namespace zirvane::ui
