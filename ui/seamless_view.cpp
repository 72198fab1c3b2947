#include "ui/seamless_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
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

SeamlessView::SeamlessView(int layer, QWidget* parent) : QWidget(parent, Qt::Window), layer_(layer)
{
    setObjectName(QString("Seamlessview%1").arg(layer));
    setWindowTitle(QString("Layer %1 tiled").arg(layer));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    zoom1_ = new QRadioButton("1x", this);
    zoom1_->setObjectName("Seamless1x");
    zoom2_ = new QRadioButton("2x", this);
    zoom2_->setObjectName("Seamless2x");
    zoom1_->setChecked(true);
    row->addWidget(zoom1_);
    row->addWidget(zoom2_);
    row->addStretch();
    column->addLayout(row);
    auto* scroll = new QScrollArea(this);
    canvas_ = new Canvas(tiled_, scroll);
    scroll->setWidget(canvas_);
    column->addWidget(scroll, 1);
    connect(zoom1_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setZoom(1);
    });
    connect(zoom2_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setZoom(2);
    });
    // A 1x tiling fits as a whole on most screens; a 2x one scrolls.
    QSize size(kTiles * 256 + 40, kTiles * 256 + 70);
    if (const QScreen* screen = QWidget::screen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
}

void SeamlessView::setZoom(int zoom)
{
    zoom = std::clamp(zoom, 1, 2);
    (zoom == 1 ? zoom1_ : zoom2_)->setChecked(true);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    retile();
    emit zoomChanged(zoom);
}

void SeamlessView::showLayer(const QImage& view)
{
    view_ = view;
    retile();
}

void SeamlessView::retile()
{
    if (view_.isNull())
        return;
    // Each layer pixel becomes a zoom x zoom block: no smoothing, so a seam
    // shows as it is.
    const QImage tile = view_.scaled(view_.size() * zoom_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    tiled_ = QImage(tile.size() * kTiles, QImage::Format_RGB32);
    QPainter painter(&tiled_);
    for (int ty = 0; ty < kTiles; ++ty)
        for (int tx = 0; tx < kTiles; ++tx)
            painter.drawImage(tx * tile.width(), ty * tile.height(), tile);
    painter.end();
    canvas_->setFixedSize(tiled_.size());
    canvas_->update();
}

}  // namespace zirvane::ui
