// The main window: the four layer views, the page tree (page_tree.h) with the
// File page wired to the window's file handlers, and the bottom row of Undo,
// the count box and the two gauges. It is the engine's window side (its
// Outlets) and the host of every page (PageHost).
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/texture_file.h"
#include "engine/undo/undo_history.h"
#include "ui/file_page.h"
#include "ui/page_host.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace zirvane::ui {

class Dialogs;
class PieGauge;
class SeamlessView;
class TForm2;

class TForm1 : public QWidget, public Outlets, public PageHost {
    Q_OBJECT
public:
    // `screen` stands in for the screen's size (tests); nothing reads the real one.
    explicit TForm1(Dialogs& dialogs, std::optional<QSize> screen = std::nullopt, QWidget* parent = nullptr);
    ~TForm1() override;

    // PageHost
    Engine& engine() override { return engine_; }
    Dialogs& dialogs() override { return dialogs_; }
    bool replaying() const override { return engine_.ReplayGuard; }
    bool mayApply(Opcode opcode) override;
    std::optional<QColor> chooseColour() override;

    // The screen was too narrow: the program ends instead of showing the window.
    bool endRequested() const { return endRequested_; }
    // The list differs from what was last loaded, saved or reset.
    bool hasUnsavedChanges() const;

    // What a layer view shows (0-3).
    const QImage& layerView(int layer) const { return layerViews_[layer]; }
    // The layer tiled 3 x 3 in a window of its own, opened (or raised) as a
    // double click on its view does.
    SeamlessView& openSeamlessView(int layer);
    const UndoHistory& undoHistory() const { return history_; }
    TForm2& aboutBox() { return *aboutBox_; }

    // The handlers of the File page and the bottom row.
    void LoadTexture();
    // Loads without asking for a file (a texture dropped onto the window).
    void LoadTextureFrom(const QString& name);
    void SaveTexture();
    void SavetgaknopClick();
    // Every layer to its own file: NAME_0 to NAME_3.
    void ExportallknopClick();
    // Loads the example chosen in the Examples list (its item index).
    void ExamplekiezerActivated(int index);
    // The chosen layer's channel, read as a height field, as a PNG normal map;
    // like the other exports it records nothing.
    void NormalmapknopClick();
    // Applies again the last record Undo removed (Ctrl+Shift+Z, Ctrl+Y).
    void Redo();
    void NewpxwknopClick();
    void UndoknopClick();
    void Button2Click();
    void Timer1Timer();

    // Outlets
    void LayerShown(int layer, const Layer& pixels) override;
    void CountBoxChanged(int count) override;
    void ReplayGaugeRange(int min, int max) override;
    void ReplayGaugePosition(int position) override;
    void InnerGaugeRange(int min, int max) override;
    void InnerGaugePosition(int position) override;
    void PumpEvents() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildPages();
    void buildBottomRow();
    void buildShortcuts();
    void placeOnScreen(QSize screen);
    void markSaved();
    // The file a save goes to: nothing during a replay or when the dialog is cancelled.
    std::optional<QString> saveName(const QString& filter, const QString& defaultSuffix);
    // The same for a layer export, Targa or PNG as the dialog's file type says.
    struct ExportName {
        QString name;
        bool png = false;
    };
    std::optional<ExportName> exportName();
    FileReport exportLayer(int layer, const ExportName& to);
    void report(const FileReport& report);

    Engine engine_;
    // Listens to the engine's recorder from the start.
    UndoHistory history_{engine_};
    Dialogs& dialogs_;
    bool endRequested_ = false;
    std::array<QImage, kLayerCount> layerViews_;
    std::array<QPointer<SeamlessView>, kLayerCount> seamlessViews_;
    // The list as it was last loaded, saved or reset.
    std::vector<std::uint8_t> savedList_;
    int replayGaugeMin_ = 0;
    int replayGaugeMax_ = 0;
    QColor dialogColour_ = Qt::black;

    QTabWidget* PageControl1 = nullptr;
    QPushButton* Undoknop = nullptr;
    QLineEdit* Edit1 = nullptr;
    QProgressBar* CGauge1 = nullptr;
    PieGauge* Tussengauge = nullptr;
    QTimer* Timer1 = nullptr;
    FilePage filePage_{};
    TForm2* aboutBox_ = nullptr;
};

}  // namespace zirvane::ui
