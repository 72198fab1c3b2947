#include "ui/gauges.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include <algorithm>
#include <numeric>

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

ReplayGauge::ReplayGauge(QWidget* parent) : QProgressBar(parent) {}

void ReplayGauge::paintEvent(QPaintEvent* event)
{
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    // The bar is drawn over its parent's background; kept, it is drawn over
    // the same colour first, which only a plain colour allows.
    const QWidget* under = parentWidget();
    const QBrush background = under ? under->palette().brush(under->backgroundRole()) : QBrush();
    const qint64 done = qint64(option.progress) - option.minimum, steps = qint64(option.maximum) - option.minimum;
    if (background.style() != Qt::SolidPattern || steps <= 0 || done < 0) {
        // Busy, or over a pattern: as a progress bar draws itself.
        drewKept_ = false;
        QProgressBar::paintEvent(event);
        return;
    }
    // The style draws the share done, so bars showing equal shares are drawn
    // alike (0 of 254 and 0 of 255, full at either).
    const qint64 common = std::gcd(done, steps);
    const QString key = QString("%1 %2/%3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13")
                            .arg(option.rect.width())
                            .arg(done / common)
                            .arg(steps / common)
                            .arg(option.text)
                            .arg(int(option.state))
                            .arg(int(option.direction))
                            .arg(option.palette.cacheKey())
                            .arg(font().key())
                            .arg(int(option.textVisible) | int(option.invertedAppearance) << 1 |
                                 int(option.bottomToTop) << 2 | int(option.textAlignment) << 3)
                            .arg(background.color().rgba())
                            .arg(devicePixelRatio())
                            .arg(quintptr(style()))
                            .arg(option.rect.height());
    drewKept_ = key == keptFor_ && !kept_.isNull();
    if (!drewKept_) {
        kept_ = QPixmap(option.rect.size() * devicePixelRatio());
        kept_.setDevicePixelRatio(devicePixelRatio());
        kept_.fill(background.color());
        QPainter painter(&kept_);
        // What a painter on the widget starts with.
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.setLayoutDirection(layoutDirection());
        option.rect.moveTopLeft({0, 0});
        style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, this);
        keptFor_ = key;
    }
    QPainter painter(this);
    painter.drawPixmap(rect().topLeft(), kept_);
}

}  // namespace zirvane::ui
