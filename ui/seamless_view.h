// A layer tiled 3 x 3, at 1x, 2x or fitted to the window, so that its seams
// can be judged; opened by double-clicking the layer's view and refreshed
// whenever the view is. Escape closes it; the main window's actions given to
// it (Undo, Redo) work from it by their shortcuts.
#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

class QAction;
class QRadioButton;
class QScrollArea;

namespace zirvane::ui {

class SeamlessView : public QWidget {
    Q_OBJECT
public:
    // A window of its own that belongs to `parent`; `actions` keep their shortcuts in it.
    SeamlessView(int layer, QWidget* parent, const QList<QAction*>& actions = {});

    // One or two screen pixels per layer pixel, or the whole tiling as large
    // as the window shows it (the numbers are what the settings keep).
    enum class Zoom { Fit = 0, One = 1, Two = 2 };

    int layer() const { return layer_; }
    Zoom zoom() const { return zoom_; }
    void setZoom(Zoom zoom);
    // Takes the layer's view as it now stands.
    void showLayer(const QImage& view);
    // What the window draws: three times the view across and down, zoomed.
    const QImage& tiled() const { return tiled_; }

signals:
    void zoomChanged(SeamlessView::Zoom zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void retile();

    int layer_;
    Zoom zoom_ = Zoom::One;
    QImage view_;
    QImage tiled_;
    QScrollArea* scroll_;
    QWidget* canvas_;
    QRadioButton* zoom1_;
    QRadioButton* zoom2_;
    QRadioButton* fit_;
};

}  // namespace zirvane::ui
