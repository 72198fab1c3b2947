// A layer tiled 3 x 3, at 1x or 2x, so that its seams can be judged; opened
// by double-clicking the layer's view and refreshed whenever the view is.
#pragma once

#include <QImage>
#include <QWidget>

class QRadioButton;

namespace zirvane::ui {

class SeamlessView : public QWidget {
    Q_OBJECT
public:
    // A window of its own that belongs to `parent`.
    SeamlessView(int layer, QWidget* parent);

    int layer() const { return layer_; }
    // 1 or 2 screen pixels per layer pixel.
    int zoom() const { return zoom_; }
    void setZoom(int zoom);
    // Takes the layer's view as it now stands.
    void showLayer(const QImage& view);
    // What the window draws: three times the view across and down, zoomed.
    const QImage& tiled() const { return tiled_; }

signals:
    void zoomChanged(int zoom);

private:
    void retile();

    int layer_;
    int zoom_ = 1;
    QImage view_;
    QImage tiled_;
    QWidget* canvas_;
    QRadioButton* zoom1_;
    QRadioButton* zoom2_;
};

}  // namespace zirvane::ui
