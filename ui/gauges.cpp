#include "ui/gauges.h"

#include <QPainter>

#include <algorithm>

namespace zirvane::ui {

PieGauge::PieGauge(QWidget* parent) : QWidget(parent) {}

void PieGauge::setRange(int minimum, int maximum)
{
    const int shown = percentDone();
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    // Every operation of a replay sets its range again, most often to what
    // shows the same percent.
    if (percentDone() != shown)
        update();
}

void PieGauge::setPosition(int position)
{
    const int shown = percentDone();
    position_ = std::clamp(position, minimum_, maximum_);
    // The pie shows whole percents, and an operation moves it far more often.
    if (percentDone() != shown)
        update();
}

int PieGauge::percentDone() const
{
    if (maximum_ == minimum_)
        return 0;
    return int((long long)(position_ - minimum_) * 100 / (maximum_ - minimum_));
}

void PieGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF oval = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawEllipse(oval);
    const int percent = percentDone();
    percentDrawn_ = percent;
    if (percent > 0) {
        // Clockwise from twelve o'clock; Qt counts angles in 1/16 degree, anticlockwise.
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawPie(oval, 90 * 16, -percent * 360 * 16 / 100);
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(percent) + "%");
}

}  // namespace zirvane::ui
