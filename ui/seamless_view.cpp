#include "ui/seamless_view.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace zirvane::ui {
namespace {

constexpr int kTiles = 3;

class Canvas : public QWidget {
public:
    Canvas(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

private:
    const QImage& image_;
};

}  // namespace

SeamlessView::SeamlessView(int layer, QWidget* parent, const QList<QAction*>& actions)
    : QWidget(parent, Qt::Window), layer_(layer)
{
    setObjectName(QString("Seamlessview%1").arg(layer));
    setWindowTitle(QString("Layer %1 tiled").arg(layer));
    addActions(actions);
    auto* close = new QShortcut(Qt::Key_Escape, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const struct {
        QRadioButton*& button;
        const char* caption;
        const char* name;
        Zoom zoom;
    } zooms[] = {{zoom1_, "1x", "Seamless1x", Zoom::One}, {zoom2_, "2x", "Seamless2x", Zoom::Two},
                 {fit_, "fit", "Seamlessfit", Zoom::Fit}};
    for (const auto& z : zooms) {
        z.button = new QRadioButton(z.caption, this);
        z.button->setObjectName(z.name);
        row->addWidget(z.button);
        connect(z.button, &QRadioButton::toggled, this, [this, zoom = z.zoom](bool on) {
            if (on)
                setZoom(zoom);
        });
    }
    zoom1_->setChecked(true);
    fit_->setToolTip("The whole tiling as large as the window shows it");
    row->addStretch();
    column->addLayout(row);
    scroll_ = new QScrollArea(this);
    canvas_ = new Canvas(tiled_, scroll_);
    scroll_->setWidget(canvas_);
    column->addWidget(scroll_, 1);
    // A 1x tiling fits as a whole on most screens; a 2x one scrolls.
    QSize size(kTiles * 256 + 40, kTiles * 256 + 70);
    if (const QScreen* screen = QWidget::screen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

void SeamlessView::setZoom(Zoom zoom)
{
    (zoom == Zoom::One ? zoom1_ : zoom == Zoom::Two ? zoom2_ : fit_)->setChecked(true);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    // Fitted, the tiling never needs the scroll bars.
    const Qt::ScrollBarPolicy bars = zoom == Zoom::Fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    scroll_->setHorizontalScrollBarPolicy(bars);
    scroll_->setVerticalScrollBarPolicy(bars);
    retile();
    emit zoomChanged(zoom);
}

void SeamlessView::showLayer(const QImage& view)
{
    view_ = view;
    retile();
}

void SeamlessView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (zoom_ == Zoom::Fit)
        retile();
}

void SeamlessView::retile()
{
    if (view_.isNull())
        return;
    // Each layer pixel becomes a block of screen pixels: no smoothing, so a
    // seam shows as it is.
    QImage tiling(view_.size() * kTiles, QImage::Format_RGB32);
    QPainter painter(&tiling);
    for (int ty = 0; ty < kTiles; ++ty)
        for (int tx = 0; tx < kTiles; ++tx)
            painter.drawImage(tx * view_.width(), ty * view_.height(), view_);
    painter.end();
    QSize side = tiling.size() * (zoom_ == Zoom::Two ? 2 : 1);
    if (zoom_ == Zoom::Fit) {
        const QSize room = scroll_->viewport()->size();
        side = QSize(1, 1) * std::max(1, std::min(room.width(), room.height()));
    }
    tiled_ = side == tiling.size() ? tiling : tiling.scaled(side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    canvas_->setFixedSize(tiled_.size());
    canvas_->update();
}

}  // namespace zirvane::ui
