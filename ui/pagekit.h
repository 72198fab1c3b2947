// Declarative building blocks for the operation pages: a page declares its
// controls and its operation call, and the Do and Preview handling that every
// page shares lives here once.
#pragma once

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "ui/page_host.h"

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;

namespace zirvane::ui {

// The measures the pages share.
inline constexpr int kPreviewSide = 128;  // a preview shows every second pixel of every second row
inline constexpr int kBoxWidth = 41;      // an edit box mirroring a track bar or up-down
inline constexpr int kArrowsWidth = 18;   // an up-down shown as only its arrows
inline constexpr int kPageMargin = 4;     // around a page's column of controls
inline constexpr int kControlSpacing = 4; // between the controls of a column or row
inline constexpr int kPreviewFrameMs = 16;  // a live preview runs at most once in this time

// A whole number in decimal as a user types it (spaces around it, a sign,
// leading zeros); one with more digits than fit gives the far end on its
// side. Nothing for anything else.
std::optional<long long> WholeNumber(const QString& text);

// The hourglass while a handler works; EndBusy puts the default cursor back.
void BeginBusy();
void EndBusy();

// A page's 128 x 128 preview image. It keeps its picture until the next
// preview of its page.
class PreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent);
    const QImage& image() const { return image_; }
    // Every second pixel of every second row of the buffer: pixel (j, i) is
    // buffer pixel (2j, 2i).
    void showBuffer(const Layer& buffer);
    // How many pictures it has shown.
    int pictures() const { return pictures_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    int pictures_ = 0;
};

// A radio group: a captioned box of items, read as the index of the chosen one.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& name, const QString& caption, const QStringList& items, int itemIndex,
               int columns, QWidget* parent);
    int itemIndex() const;
    // -1 chooses none; the clicked signal is not sent.
    void setItemIndex(int index);
    // The item's radio button (tests click it).
    QAbstractButton* item(int index) const;
signals:
    // The user picked an item (also when it was already chosen).
    void clicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* group_;
};

// The seed the seeded generators' next Do records, `GlobalSeed` in decimal,
// beside their Randomize buttons. A number from 0 to 4,294,967,295 typed there
// becomes the seed when the user is done (Return or the focus leaving), as a
// Randomize would set it; anything else is put back. Every seed box of the
// window shows the seed again after it changes (RefreshSeedBoxes).
class SeedBox : public QLineEdit {
    Q_OBJECT
public:
    SeedBox(Engine& e, QWidget* parent);
    void showSeed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Engine& engine_;
};

// Every seed box in `window`'s widgets shows the seed as it now stands.
void RefreshSeedBoxes(QWidget* window);

// How a page shows one of its record's bytes in its controls and reads it
// back, by the byte's name in the operation's dispatch row ("xsines", "seed":
// a seed is its four bytes as one number). The target chooser is the "layer"
// byte of every page. A value the controls cannot show is never clamped: the
// step is then edited as its listing text.
struct RecordBinding {
    const char* name;
    std::function<bool(std::uint32_t)> fits;
    std::function<void(std::uint32_t)> show;
    // Nothing when the controls give no value (a chooser showing no item).
    std::function<std::optional<std::uint32_t>()> read;
};
// A track bar's or up-down's position, or a radio group's item index.
RecordBinding Bind(const char* name, QSlider* bar);
RecordBinding Bind(const char* name, QSpinBox* counter);
RecordBinding Bind(const char* name, RadioGroup* group);
// 255 minus a track bar's position (the mix amount, the desaturation).
RecordBinding BindComplement(const char* name, QSlider* bar);
// Item i of a radio group stands for values[i] (the subplasma block sizes).
RecordBinding BindChoice(const char* name, RadioGroup* group, std::vector<int> values);
// The seed the next Do records, as the seed boxes of `page`'s window show it.
RecordBinding BindSeed(QWidget* page, Engine& e);

// What a page's Do and Preview buttons run.
struct PageOperation {
    // The operation's opcode, for the list-full refusal.
    Opcode opcode = Opcode::Clear;
    // The target chooser ("Select layer" / "Select layer 1").
    RadioGroup* target = nullptr;
    // Calls the operation on `target`: the chosen layer for Do, buffer 4 for Preview.
    // Reads the page's controls at the moment of the click.
    std::function<void(Engine&, int target)> run = {};
    // When set and false, the click does nothing at all (no cursor, no record).
    std::function<bool()> ready = {};
    // Whether `ready` holds back the Preview as well as the Do ("Do offset"
    // does nothing at 0, 0, but its preview runs).
    bool previewWaitsUntilReady = true;
    // "Do max" and "Do mixmap" run without the busy cursor.
    bool busyCursor = true;
    // How the controls show the record's bytes other than the layer, for
    // editing a step of the list on its page.
    std::vector<RecordBinding> bytes = {};
};

// Puts a record's values into its page's controls: false, with nothing
// changed, when one is past what they show or a byte the page never writes
// is not 0.
bool ShowRecord(const PageOperation& operation, const FilterRecord& record);
// The record a Do would make with the controls as they stand, or nothing when
// they give none; the seeded pages take the seed shown.
std::optional<FilterRecord> RecordOfControls(const PageOperation& operation);

// The object names and caption of a page's Do button and, on the pages that
// have one, of its Preview button and image.
struct DoAndPreviewButtons {
    const char* doName;
    const char* doCaption;
    const char* previewName = nullptr;  // none on "Clear" and "Xchg"
    const char* imageName = nullptr;
};

// Builds one page top to bottom. Controls get the design's object names, so
// tests find them with findChild.
class PageKit {
public:
    PageKit(PageHost& host, QWidget* page);

    PageHost& host() { return host_; }
    QWidget* page() { return page_; }
    Engine& engine() { return host_.engine(); }

    // Items "0" to "3"; `caption` defaults to "Select layer".
    RadioGroup* layerChooser(const QString& name, const QString& caption = "Select layer", int itemIndex = 0,
                             int columns = 4);
    // Items "R", "G", "B".
    RadioGroup* channelChooser(const QString& name, const QString& caption = "Select channel", int itemIndex = 0,
                               int columns = 3);
    RadioGroup* radioGroup(const QString& name, const QString& caption, const QStringList& items, int itemIndex,
                           int columns);
    // A labelled horizontal track bar mirrored in an edit box that shows its
    // position in decimal on every change. The box is read-only unless
    // `typable`: then a whole number typed there moves the bar when the user
    // is done (Return or the focus leaving), held within its range, and
    // anything else is put back to the bar's position. An empty label adds none.
    QSlider* trackBar(const QString& name, const QString& boxName, const QString& label, int minimum, int maximum,
                      int position, bool typable = false);
    // An up-down counter (no wrap-around) mirrored in a read-only box; an empty
    // boxName makes no box (the caller mirrors it itself).
    QSpinBox* upDown(const QString& name, const QString& boxName, const QString& label, int minimum, int maximum,
                     int position);
    // An up-down counter, only its arrows, with its position in a label
    // beside it (named `valueName`) and its caption centred below both.
    QSpinBox* upDownOverLabel(const QString& name, const QString& valueName, const QString& caption, int minimum,
                              int maximum, int position);
    QLineEdit* box(const QString& name, const QString& text, bool readOnly = true);
    QPushButton* button(const QString& name, const QString& caption);
    QLabel* label(const QString& text);
    SeedBox* seedBox(const QString& name);
    // Captions along a track bar: the first at its left end, the last at its
    // right end, any others spread evenly between them.
    void labelRow(const QStringList& captions);
    // Places a control the kit has no builder for (a swatch, a gradient strip);
    // the page takes ownership.
    QWidget* add(QWidget* widget);
    // Puts the next controls side by side until endRow(): at their own widths
    // from the left, or sharing the page's width equally.
    enum class Row { Natural, SharedWidth };
    void beginRow(Row row = Row::Natural);
    void endRow();

    // The page's Do button and, when named, its Preview button beside its
    // image, one under the other, both running `operation`.
    // Do: ignored during a replay or when not `ready`; the list-full refusal
    // message; the busy cursor; the call on the chosen layer. Return or Enter
    // on the page presses a focused button, commits a typable box, and
    // anywhere else presses the page's first Do.
    // Preview: ignored during a replay or, unless it need not wait, when not
    // `ready`; copies the chosen layer into buffer 4, runs on it with
    // recording off and shows every second pixel of every second row.
    void doAndPreview(const DoAndPreviewButtons& buttons, const PageOperation& operation);
    // The operations the page's Do buttons run, in the order they were made.
    const std::vector<PageOperation>& operations() const { return operations_; }

private:
    QPushButton* doButton(const QString& name, const QString& caption, const PageOperation& operation);
    void previewButton(const QString& name, const QString& imageName, const PageOperation& operation);
    // Puts a control into the open row, or else at the end of the column.
    void place(QWidget* widget);
    PageHost& host_;
    QWidget* page_;
    QBoxLayout* column_;
    QBoxLayout* row_ = nullptr;
    Row rowKind_ = Row::Natural;
    std::vector<PageOperation> operations_;
};

}  // namespace zirvane::ui
