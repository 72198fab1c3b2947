// The main window: the four layer views, the page tree (page_tree.h) with the
// File page wired to the window's file handlers, and the bottom row of Undo,
// the count box and the two gauges. It is the engine's window side (its
// Outlets) and the host of every page (PageHost).
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers_at.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/texture_file.h"
#include "engine/edit/edit_history.h"
#include "engine/edit/texture_editor.h"
#include "ui/dialogs.h"
#include "ui/document.h"
#include "ui/file_page.h"
#include "ui/page_host.h"
#include "ui/page_tree.h"
#include "ui/recovery.h"
#include "ui/settings.h"

class QAction;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace zirvane::ui {

class OperationsWindow;
class PieGauge;
class SeedBox;
class SeamlessView;
class TForm2;

class TForm1 : public QWidget, public Outlets, public PageHost, public AppendListener {
    Q_OBJECT
public:
    // `screen` stands in for the size of the screen the window opens on
    // (tests); nothing reads the real one then.
    explicit TForm1(Dialogs& dialogs, std::optional<QSize> screen = std::nullopt, QWidget* parent = nullptr);
    ~TForm1() override;

    // PageHost
    Engine& engine() override { return engine_; }
    Dialogs& dialogs() override { return dialogs_; }
    bool replaying() const override { return engine_.ReplayGuard; }
    bool mayApply(Opcode opcode) override;
    void applied() override;
    std::optional<QColor> chooseColour() override;

    // The layer whose view lies under a point of the window, or -1.
    int layerAt(QPoint point) const;

    // The screen was too narrow: the program ends instead of showing the window.
    bool endRequested() const { return endRequested_; }
    // What the program does once the window shows: offers, one at a time and
    // newest first, the textures of windows that stopped without closing
    // (restoring one ends the offers), then opens `file`, a texture file or a
    // listing, when one is given.
    void startWith(const QString& file);
    // Where this window keeps its texture against a crash.
    const QString& recoveryPath() const { return recovery_.path(); }
    // Waits until the recovery file holds the newest change (its writer runs on a thread of its own).
    void flushRecovery() { recovery_.flush(); }
    bool recoveryWriterRuns() const { return recovery_.writing(); }
    // The texture's file, the name shown for it and its saved state.
    const Document& document() const { return document_; }
    // The list differs from what was last loaded, saved or reset (or the
    // texture was restored after a crash and not saved since).
    bool hasUnsavedChanges() const;

    // What a layer view shows (0-3).
    const QImage& layerView(int layer) const { return layerViews_[layer]; }
    // The layer tiled 3 x 3 in a window of its own, opened (or raised) as a
    // double click on its view does.
    SeamlessView& openSeamlessView(int layer);
    // The "Operations" window beside this one (Ctrl+L, and its button on the
    // File page), made at its first opening and kept in step with the texture.
    OperationsWindow& openOperations();
    // The step (from 0) whose state the layer views show instead of the end.
    std::optional<int> shownStep() const { return shownStep_; }
    // The editor of the list's steps, with the copies and pictures it keeps.
    const TextureEditor& editor() const { return editor_; }
    // Every change to the list, each with its document.
    const EditHistory& history() const { return history_; }
    TForm2& aboutBox() { return *aboutBox_; }

    // The handlers of the File page and the bottom row.
    // The Load dialog offers texture files and listings (built in memory).
    void LoadTexture();
    // The Save dialog (also Ctrl+Shift+S); the texture keeps the chosen file.
    void SaveTexture();
    // Ctrl+S: writes the texture's own file in place, or asks for a name as
    // Save does when it has none. Whether it was saved.
    bool SaveTextureInPlace();
    void SavetgaknopClick();
    // Every layer to its own file: NAME_0 to NAME_3.
    void ExportallknopClick();
    // Loads the example chosen in the Examples list (its item index).
    void ExamplekiezerActivated(int index);
    // Loads the file chosen in the Recent list; one that is gone leaves the
    // list, with a message.
    void RecentkiezerActivated(int index);
    // The chosen layer's channel, read as a height field, as a normal map:
    // PNG (in 16 bits when chosen), Targa or BC5 DDS; like the other exports
    // it records nothing.
    void NormalmapknopClick();
    // One change back (Ctrl+Z) or forward (Ctrl+Shift+Z, Ctrl+Y) in the edit
    // history: the list and the document as they were.
    void UndoChange();
    void RedoChange();
    // Opens the Pack channels… window and saves the image it packs.
    void PackchannelsknopClick();
    void NewpxwknopClick();
    // Takes the last record off the list, which is one change in the history.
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
    // The count box shows the count that waits, if one does.
    void showWaitingCount();
    // The replay's last record is done: the count box follows every change
    // again, and the bottom row is drawn with the next frame.
    void replayEnded();

    // AppendListener: the editor's step cache hears of the append, then the document.
    void RecordAppended(const Engine& e, const LayerSet& layers) override;

signals:
    // The name shown for the texture or its modified mark changed.
    void documentChanged(const QString& name, bool modified);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The view of a layer takes these pixels (the engine's, or a step's).
    void showView(int layer, const Layer& pixels);
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void buildPages();
    void buildBottomRow();
    void buildShortcuts();
    // Centred on a screen wider than the design, else at its corner; see the definition.
    void placeOnScreen();
    // The window manager's frame round the client area; none until it is known.
    QMargins frameMargins() const;
    // What is about to replace the texture, for the question before it.
    enum class Replacing { Close, Load, New, Example, Drop };
    // Asks Save / Discard / Cancel when the texture has unsaved changes;
    // whether the action may go on (saved or discarded).
    bool settleUnsaved(Replacing replacing);
    // Reads a texture file or builds a listing, asks about unsaved changes and
    // loads it. `ownFile`: the texture keeps the file as its own (not an example).
    void openTexture(const QString& path, Replacing replacing, bool ownFile);
    // A texture file's bytes loaded: replayed from black as the engine loads them.
    FileReport loadBytes(std::span<const std::uint8_t> bytes);
    bool writeTexture(const QString& name);
    bool saveTextureAs();
    // After every change to the list or the document: the modified mark and
    // the recovery file.
    void documentTouched();
    // The list as it now stands, with the document, is the history's next entry.
    void commitChange();
    // The operations window's requests. Each edit of the list is one change;
    // a refused one says why in an "Error" message.
    void showStep(std::optional<int> step);
    void editStep(int step);
    void applyEditedStep();
    void applyStepText(int step, const QString& statement);
    // Edits the list as `edit` does (or refuses as it says), rebuilds it and
    // commits the change; the operations window then shows step `chosen`.
    bool editList(const std::function<std::optional<std::string>(RecordList&)>& edit, std::optional<int> chosen);
    // The list window and the views follow the list and the document.
    void stepsChanged();
    // The pictures the operations window shows, made for the steps that have none.
    void pictureSteps();
    const OperationPage* pageFor(std::uint8_t opcode) const;
    // A history entry's list rebuilt and its document back.
    void putBack(const HistoryEntry& entry);
    HistoryEntry currentEntry() const;
    void offerLeftRecoveries();
    void restore(const Recovery& recovery);
    void addRecentFile(const QString& path);
    void showRecentFiles();
    // The Examples list shows the example the texture was loaded from, or
    // its prompt when it came from anywhere else.
    void showExample(const QString& path);
    // The normal map's controls start as last set and are kept as they change.
    void keepNormalMapSettings();
    // The file a save goes to: nothing during a replay or when the dialog is cancelled.
    std::optional<QString> saveName(const QString& filter, const QString& defaultSuffix);
    // The texture file a save goes to: the name chosen, always ending in .pxw.
    std::optional<QString> textureSaveName();
    // The same for an export, whose extension says its format: the one
    // typed, or the chosen file type's (of `types`) when none was.
    std::optional<QString> exportName(const std::vector<Dialogs::FileType>& types);
    // The layer Save .TGA and Normal map… export: Savetgakiezer's item, or
    // nothing when it shows none (then neither opens its dialog).
    std::optional<int> exportedLayer() const;
    // The four layers an export writes: the window's own at 256, or the
    // texture rendered again at the Export size, kept in `rendered`; nothing,
    // after saying why, when it cannot be rendered there.
    std::optional<LayerViews> exportLayers(std::optional<LayersAt>& rendered);
    void keepExportSize();
    // The replay gauge and the count box are not drawn while held (their
    // values still change); let go, each is drawn with the next frame.
    void holdBottomRow();
    void letGoOfBottomRow();
    struct BarShown {
        int minimum, maximum, value;
        bool operator==(const BarShown&) const = default;
    };
    BarShown barShown() const;
    // The seed boxes show the engine's seed (a replay installs the seeds its records carry).
    void refreshSeedBoxes();
    void report(const FileReport& report);

    Engine engine_;
    // Its step cache listens to the engine's recorder from the start.
    TextureEditor editor_{engine_};
    EditHistory history_;
    Dialogs& dialogs_;
    bool endRequested_ = false;
    QRect screenArea_;
    // The frame the window was last placed for, and whether it was placed
    // again for the frame a window manager gave it.
    QMargins placedWith_;
    bool framePlaced_ = false;
    QString shownExample_;
    std::array<QImage, kLayerCount> layerViews_;
    // The views changed since the window was last drawn, as one rectangle.
    QRect viewsToDraw_;
    std::array<QPointer<SeamlessView>, kLayerCount> seamlessViews_;
    std::vector<OperationPage> pages_;
    QList<SeedBox*> seedBoxes_;
    QPointer<OperationsWindow> operations_;
    std::optional<int> shownStep_;
    // The step open on its page for "Apply to step N", with its record as it was opened.
    std::optional<int> editing_;
    std::vector<std::uint8_t> editingRecord_;
    Settings settings_;
    RecoveryFile recovery_;
    Document document_;
    // What documentChanged last told.
    QString shownName_;
    bool shownModified_ = false;
    int replayGaugeMin_ = 0;
    int replayGaugeMax_ = 0;
    // When the events last ran from PumpEvents, and the pie gauge was last
    // drawn during an operation.
    QElapsedTimer pumped_;
    QElapsedTimer pieDrawn_;
    // A replay changes the count after every record: the count box shows it
    // once a frame, when the events run and when the replay ends.
    bool inReplay_ = false;
    std::optional<int> countWaiting_;
    QElapsedTimer countShown_;
    bool bottomRowHeld_ = false;
    std::optional<BarShown> barDrawn_;
    std::optional<QString> countDrawn_;
    QElapsedTimer replayBegan_;
    QColor dialogColour_ = Qt::black;

    QTabWidget* PageControl1 = nullptr;
    QPushButton* Undoknop = nullptr;
    QLineEdit* Edit1 = nullptr;
    QProgressBar* CGauge1 = nullptr;
    PieGauge* Tussengauge = nullptr;
    QTimer* Timer1 = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    FilePage filePage_{};
    TForm2* aboutBox_ = nullptr;
};

}  // namespace zirvane::ui
