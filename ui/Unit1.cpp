#include "ui/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

#include "engine/core/guards.h"
#include "engine/core/records.h"
#include "engine/formats/image_export.h"
#include "engine/formats/layer_image.h"
#include "engine/formats/listing.h"
#include "engine/formats/normal_map.h"
#include "engine/replay/replay_at.h"
#include "engine/replay/dispatch.h"
#include "engine/undo/reset_and_undo.h"
#include "generators/generators.h"
#include "ui/Unit2.h"
#include "ui/dialogs.h"
#include "ui/file_drops.h"
#include "ui/gauges.h"
#include "ui/operations_window.h"
#include "ui/pack_channels.h"
#include "ui/pagekit.h"
#include "ui/page_tree.h"
#include "ui/seamless_view.h"

namespace zirvane::ui {

namespace {

constexpr int kClientWidth = 800;
constexpr int kClientHeight = 553;
// A displayed frame at 60 Hz: the gauges are drawn, and the events run during
// a replay, at most once in this time.
constexpr int kFrameMilliseconds = 16;
constexpr const char* kTextureFilter = "Pxw files (*.pxw)|*.PXW";
constexpr const char* kListingFilter = "Listings (*.pxt)|*.PXT";
constexpr const char* kTargaFilter = "Targa files (*.tga)|*.TGA";
constexpr const char* kPngFilter = "PNG files (*.png)|*.PNG";
constexpr const char* kDdsFilter = "DDS files (*.dds)|*.DDS";

// An export's file types, as the save dialogs offer them.
const Dialogs::FileType kTargaType{kTargaFilter, "tga"}, kPngType{kPngFilter, "png"}, kDdsType{kDdsFilter, "dds"};
const Dialogs::FileType& FileTypeOf(OutputFormat format)
{
    switch (format) {
    case OutputFormat::Targa: return kTargaType;
    case OutputFormat::Png: return kPngType;
    case OutputFormat::Dds: break;
    }
    return kDdsType;
}

// A chosen file name with `suffix` added when it has none, as the save
// dialogs add it; a typed one stays.
QString WithSuffix(const QString& name, const QString& suffix)
{
    return QFileInfo(name).suffix().isEmpty() ? name + "." + suffix : name;
}

// Layer 0 top left, 1 bottom left, 2 top right, 3 bottom right, 2 pixels apart.
QPoint ViewPosition(int layer) { return {layer < 2 ? 0 : 258, layer % 2 == 0 ? 0 : 258}; }

QString LayerViewTip(int layer)
{
    return QString("Layer %1: double-click to see it tiled 3 × 3 in a window of its own").arg(layer);
}

std::string LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

// The file's bytes as a texture file: read and checked, or built from a
// listing (its pictures' file= paths start at the listing's folder).
FileReport ReadTextureOrListing(const QString& path, std::vector<std::uint8_t>& bytes)
{
    if (!IsListingFileName(path))
        return ReadTextureFile(LocalPath(path), bytes);
    std::vector<std::uint8_t> text;
    if (const FileRead read = ReadFileBytes(LocalPath(path), text, kLongestListing); read.result != ReadResult::Read)
        return FileReport::Problem("Listing cannot be read!", kFileError,
                                   read.result == ReadResult::TooLong
                                       ? std::string("A listing is at most ") + kLongestListingText + " long."
                                       : read.reason);
    BuiltTexture built = BuildTexture({reinterpret_cast<const char*>(text.data()), text.size()},
                                      LocalPath(QFileInfo(path).path()));
    if (built.error)
        return FileReport::Problem(QString("%1:%2:%3: %4")
                                       .arg(QFileInfo(path).fileName())
                                       .arg(built.error->line)
                                       .arg(built.error->column)
                                       .arg(QString::fromStdString(built.error->message))
                                       .toStdString(),
                                   kFileError);
    bytes = std::move(built.file);
    return FileReport::Fine();
}

// A progress bar repaints at once on most changes of its value, which a
// replay makes after every record: here the change is drawn with the window's
// next frame instead, when the events run. While the bottom row is held the
// change waits until it is let go.
template <class Change>
void DrawnAtNextFrame(QWidget& widget, const Change& change)
{
    const bool held = !widget.updatesEnabled();
    widget.setUpdatesEnabled(false);
    change();
    // Enabling updates asks for the whole widget to be drawn again.
    if (!held)
        widget.setUpdatesEnabled(true);
}

template <class Control>
Control* Placed(Control* control, const char* name, int x, int y, int width, int height)
{
    control->setObjectName(name);
    control->setGeometry(x, y, width, height);
    return control;
}

}  // namespace

TForm1::TForm1(Dialogs& dialogs, std::optional<QSize> screen, QWidget* parent) : QWidget(parent), dialogs_(dialogs)
{
    setObjectName("Form1");
    setWindowTitle("Zirvane 2.0");
    // The design's task-bar text: the name a task bar shows for the window.
    setWindowIconText("PXW 2");
    setFixedSize(kClientWidth, kClientHeight);
    QFont design = font();
    design.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "Sans Serif"});
    design.setPixelSize(11);
    setFont(design);

    buildPages();
    // The pages are all built here: their seed boxes are found once, not
    // in the whole widget tree after every change.
    seedBoxes_ = findChildren<SeedBox*>();
    buildBottomRow();
    buildShortcuts();
    AcceptFileDrops(
        this, [](const QString& path) { return IsTextureFileName(path) || IsListingFileName(path); },
        [this](const QString& path) { openTexture(path, Replacing::Drop, true); });

    if (screen) {
        screenArea_ = QRect(QPoint(0, 0), *screen);
    } else {
        const QScreen* opensOn = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        screenArea_ = opensOn ? opensOn->geometry() : QRect(0, 0, kClientWidth, 600);
    }
    if (screenArea_.width() < kClientWidth) {
        dialogs_.message("Please change your screenresolution to 800x600 or higher!", kError, Dialogs::Buttons::Ok);
        // main() sees this and ends instead of running the window.
        endRequested_ = true;
    } else {
        placeOnScreen();
    }

    for (QImage& view : layerViews_) {
        view = QImage(kSide, kSide, QImage::Format_RGB32);
        view.fill(Qt::black);
    }
    engine_.setOutlets(this);
    // The window hears of each append and passes it on to the step cache (RecordAppended).
    engine_.appendListener = this;
    ResetTexture(engine_);
    document_.savedBytes = TextureFileBytes(engine_);
    history_.Start(currentEntry());
    documentTouched();

    aboutBox_ = new TForm2(this);
    Timer1->start();
}

TForm1::~TForm1()
{
    engine_.appendListener = &editor_.steps();
    engine_.setOutlets(nullptr);
}

void TForm1::buildPages()
{
    PageControl1 = BuildPageTree(*this, this, [this](PageKit& kit) { filePage_ = BuildFilePage(kit); }, pages_);
    const FilePage& file = filePage_;
    connect(file.Loadpxwknop, &QPushButton::clicked, this, &TForm1::LoadTexture);
    connect(file.Examplekiezer, &QComboBox::activated, this, &TForm1::ExamplekiezerActivated);
    connect(file.Recentkiezer, &QComboBox::activated, this, &TForm1::RecentkiezerActivated);
    showRecentFiles();
    keepNormalMapSettings();
    keepExportSize();
    connect(file.Button1, &QPushButton::clicked, this, &TForm1::SaveTexture);
    connect(file.Savetgaknop, &QPushButton::clicked, this, &TForm1::SavetgaknopClick);
    connect(file.Exportallknop, &QPushButton::clicked, this, &TForm1::ExportallknopClick);
    connect(file.Normalmapknop, &QPushButton::clicked, this, &TForm1::NormalmapknopClick);
    connect(file.Packchannelsknop, &QPushButton::clicked, this, &TForm1::PackchannelsknopClick);
    connect(file.newpxwknop, &QPushButton::clicked, this, &TForm1::NewpxwknopClick);
    connect(file.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(file.Operationsknop, &QPushButton::clicked, this, [this] { openOperations(); });
}

void TForm1::buildBottomRow()
{
    Undoknop = Placed(new QPushButton("Undo", this), "Undoknop", 0, 520, 161, 28);
    connect(Undoknop, &QPushButton::clicked, this, &TForm1::UndoknopClick);
    Edit1 = Placed(new QLineEdit("0", this), "Edit1", 168, 520, 41, 21);
    Edit1->setReadOnly(true);
    CGauge1 = Placed(new ReplayGauge(this), "CGauge1", 213, 520, 204, 25);
    CGauge1->setRange(0, 100);
    CGauge1->setValue(0);
    Tussengauge = Placed(new PieGauge(this), "Tussengauge", 424, 520, 81, 25);
    // What the gauge and the count box were last drawn with (holdBottomRow).
    CGauge1->installEventFilter(this);
    Edit1->installEventFilter(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::buildShortcuts()
{
    struct Key {
        const char* button;
        QKeySequence keys;
        const char* tip;
    };
    // Going back and forward in the edit history are actions, which the tiled
    // views share: their keys work there too. The Undo button has no key of its own.
    Undoknop->setToolTip("Take the last operation off the texture. Ctrl+Z undoes any change, "
                         "Ctrl+Shift+Z or Ctrl+Y redoes it");
    undoAction_ = new QAction("Undo", this);
    undoAction_->setObjectName("Undoaction");
    undoAction_->setShortcut(QKeySequence::Undo);
    connect(undoAction_, &QAction::triggered, this, &TForm1::UndoChange);
    redoAction_ = new QAction("Redo", this);
    redoAction_->setObjectName("Redoaction");
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redoAction_, &QAction::triggered, this, &TForm1::RedoChange);
    addActions({undoAction_, redoAction_});

    const Key keys[] = {
        {"Loadpxwknop", QKeySequence::Open, "Load a texture (Ctrl+O)"},
        {"Button1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "Save the texture under a name (Ctrl+Shift+S); Ctrl+S saves it to its file"},
        {"Savetgaknop", QKeySequence(Qt::CTRL | Qt::Key_E), "Save the chosen layer as Targa, PNG or DDS (Ctrl+E)"},
        {"newpxwknop", QKeySequence::New, "Start a new texture (Ctrl+N)"},
    };
    for (const Key& key : keys) {
        auto* button = findChild<QPushButton*>(key.button);
        button->setToolTip(key.tip);
        auto* shortcut = new QShortcut(key.keys, this);
        shortcut->setObjectName(QString(key.button) + "Shortcut");
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this, &TForm1::SaveTextureInPlace);
    auto* operations = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    operations->setObjectName("OperationsShortcut");
    connect(operations, &QShortcut::activated, this, [this] { openOperations(); });
    // While the views show a step, Escape goes back to the end.
    auto* end = new QShortcut(Qt::Key_Escape, this);
    end->setObjectName("EndShortcut");
    end->setEnabled(false);
    connect(end, &QShortcut::activated, this, [this] {
        if (operations_)
            operations_->chooseStep(std::nullopt);
    });
}

QMargins TForm1::frameMargins() const
{
    const QRect outer = frameGeometry(), inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void TForm1::placeOnScreen()
{
    // In logical pixels of the screen the window opens on. The frame is known
    // only once a window manager has put one round the shown window; until
    // then (and for good without a window manager) there is none.
    const QMargins frame = frameMargins();
    placedWith_ = frame;
    const QRect& area = screenArea_;
    QPoint client;
    if (area.width() > kClientWidth) {
        // Centred by the outer size, each half rounded toward zero.
        const QSize outer = size().grownBy(frame);
        client = area.topLeft() + QPoint(area.width() / 2 - outer.width() / 2, area.height() / 2 - outer.height() / 2) +
                 QPoint(frame.left(), frame.top());
    } else {
        // At exactly the design's width the design's (-4, -4) pushes up to 4
        // pixels of the frame's border off the screen, never the client area:
        // a thinner frame, or none, leaves the client area at the corner.
        client = area.topLeft() + QPoint(std::max(0, frame.left() - 4), std::max(0, frame.top() - 4));
    }
    setGeometry(QRect(client, size()));
}

int TForm1::layerAt(QPoint point) const
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (QRect(ViewPosition(layer), QSize(kSide, kSide)).contains(point))
            return layer;
    return -1;
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // The layer views are drawn on the window itself: the tip depends on where the mouse is.
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const int layer = layerAt(help->pos()); layer >= 0) {
            QToolTip::showText(help->globalPos(), LayerViewTip(layer), this,
                               QRect(ViewPosition(layer), QSize(kSide, kSide)));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    const bool handled = QWidget::event(event);
    // The window manager's frame arrives after the window is shown, with no
    // event of its own (it is known by the time the window is activated): the
    // placement is made again for it, once.
    if (!framePlaced_ && !endRequested_ && isVisible() && frameMargins() != placedWith_) {
        framePlaced_ = true;
        placeOnScreen();
    }
    return handled;
}

bool TForm1::mayApply(Opcode opcode)
{
    if (replaying())
        return false;
    if (shownStep_ && !(operations_ && operations_->insertMode())) {
        dialogs_.message(QString("The views show step %1 of %2. Go back to the end (Escape) to apply an operation "
                                 "there, or turn on Insert after to put it right after step %1.")
                             .arg(*shownStep_ + 1)
                             .arg(engine_.FilterCount),
                         kError, Dialogs::Buttons::Ok);
        return false;
    }
    if (const std::optional<std::string> refusal = RefusalFor(engine_, opcode)) {
        dialogs_.message(QString::fromStdString(*refusal), kError, Dialogs::Buttons::Ok);
        return false;
    }
    return true;
}

void TForm1::applied()
{
    // In insert mode the record just appended goes right after the chosen
    // step, unless that was the last one.
    const std::optional<int> chosen = operations_ && operations_->insertMode() ? operations_->chosenStep() : std::nullopt;
    const int at = chosen.value_or(engine_.FilterCount) + 1;
    if (at + 1 < engine_.FilterCount && TextureFileBytes(engine_) != history_.Current().file) {
        editList([at](RecordList& list) { return list.move(list.count() - 1, at); }, at);
        return;
    }
    commitChange();
}

std::optional<QColor> TForm1::chooseColour()
{
    const std::optional<QColor> chosen = dialogs_.chooseColour(dialogColour_);
    if (chosen)
        dialogColour_ = *chosen;
    return chosen;
}

bool TForm1::hasUnsavedChanges() const { return document_.modified(TextureFileBytes(engine_)); }

void TForm1::RecordAppended(const Engine& e, const LayerSet& layers)
{
    editor_.steps().RecordAppended(e, layers);
    // A load rewrites its records one by one; it tells the document once, at its end.
    if (!engine_.ReplayGuard)
        documentTouched();
}

void TForm1::documentTouched()
{
    // Every change ends here, a replay that stopped without showing its layers among them.
    letGoOfBottomRow();
    const QString name = document_.shownName();
    const bool modified = hasUnsavedChanges();
    filePage_.Documentlabel->setText(modified ? name + "*" : name);
    filePage_.Documentlabel->setToolTip(QDir::toNativeSeparators(document_.file));
    recovery_.write({TextureFileBytes(engine_), QFile::encodeName(document_.file).toStdString(),
                     QFile::encodeName(document_.name).toStdString()});
    if (name != shownName_ || modified != shownModified_) {
        shownName_ = name;
        shownModified_ = modified;
        emit documentChanged(name, modified);
    }
    stepsChanged();
}

OperationsWindow& TForm1::openOperations()
{
    if (!operations_) {
        auto* window = new OperationsWindow(this, {undoAction_, redoAction_});
        operations_ = window;
        connect(window, &OperationsWindow::stepChosen, this, &TForm1::showStep);
        connect(window, &OperationsWindow::editRequested, this, &TForm1::editStep);
        connect(window, &OperationsWindow::applyRequested, this, &TForm1::applyEditedStep);
        connect(window, &OperationsWindow::textApplied, this, &TForm1::applyStepText);
        connect(window, &OperationsWindow::removeRequested, this, [this](int step) {
            const int left = engine_.FilterCount - 1;
            editList([step](RecordList& list) { return list.remove(step); },
                     left == 0 ? std::nullopt : std::optional(std::min(step, left - 1)));
        });
        connect(window, &OperationsWindow::moveRequested, this, [this](int from, int to) {
            editList([from, to](RecordList& list) { return list.move(from, to); }, to);
        });
        connect(window, &OperationsWindow::duplicateRequested, this, [this](int step) {
            editList([step](RecordList& list) { return list.duplicate(step); }, step + 1);
        });
        window->placeBeside(*this, screenArea_);
    }
    pictureSteps();
    stepsChanged();
    operations_->show();
    operations_->raise();
    operations_->activateWindow();
    return *operations_;
}

void TForm1::pictureSteps() { editor_.KeepSteps(editor_.steps().ThumbnailsStanding()); }

void TForm1::stepsChanged()
{
    if (!operations_)
        return;
    if (operations_->isVisible())
        pictureSteps();
    const RecordList list = RecordList::Of(engine_);
    operations_->showList(list, editor_.steps());
    operations_->showDocument(shownName_, shownModified_);
    if (editing_ && (*editing_ >= list.count() || !std::ranges::equal(list.record(*editing_), editingRecord_))) {
        editing_.reset();
        operations_->showEditing(std::nullopt);
    }
    // The views follow the chosen row, which may now be another step.
    const std::optional<int> chosen = operations_->chosenStep();
    showStep(chosen && *chosen + 1 < list.count() ? chosen : std::nullopt);
}

void TForm1::showStep(std::optional<int> step)
{
    if (step && *step + 1 >= engine_.FilterCount)
        step.reset();
    if (step) {
        const Engine& aside = editor_.StepLayers(*step + 1);
        for (int layer = 0; layer < kLayerCount; ++layer)
            showView(layer, aside.pixels(layer));
    } else if (shownStep_) {
        for (int layer = 0; layer < kLayerCount; ++layer)
            showView(layer, engine_.pixels(layer));
    }
    shownStep_ = step;
    if (auto* end = findChild<QShortcut*>("EndShortcut"))
        end->setEnabled(step.has_value());
    if (operations_)
        operations_->showScrub(step ? std::optional(*step + 1) : std::nullopt, engine_.FilterCount);
    update(QRect(0, 0, 2 * kSide + 2, 2 * kSide + 2));
}

const OperationPage* TForm1::pageFor(std::uint8_t opcode) const
{
    for (const OperationPage& page : pages_)
        if (OpcodeByte(page.operation.opcode) == opcode)
            return &page;
    return nullptr;
}

void TForm1::editStep(int step)
{
    const RecordList list = RecordList::Of(engine_);
    if (!operations_ || step < 0 || step >= list.count() || replaying())
        return;
    const FilterRecord header = list.header(step);
    const OperationPage* page = pageFor(header[0]);
    if (page && ShowRecord(page->operation, header)) {
        page->show(PageControl1);
        editing_ = step;
        editingRecord_.assign(list.record(step).begin(), list.record(step).end());
        operations_->showEditing(step);
        operations_->showNote(QString("Step %1 is open on the %2 page: change it there, then Apply to step %1.")
                                  .arg(step + 1)
                                  .arg(page->caption));
        return;
    }
    const QString statement = QString::fromStdString(DescribeRecord(header));
    operations_->editAsText(step, statement);
    if (IsPicture(header[0]))
        operations_->showNote(QString("Step %1 is a picture: edit its statement and press Return; its picture "
                                      "stays unless the statement gives new data.")
                                  .arg(step + 1));
    else if (page)
        operations_->showNote(QString("Step %1's values go past what the %2 page shows: edit its statement and press "
                                      "Return.")
                                  .arg(step + 1)
                                  .arg(page->caption));
    else
        operations_->showNote(QString("Step %1 has no page: edit its statement and press Return.").arg(step + 1));
}

void TForm1::applyEditedStep()
{
    if (!editing_ || replaying())
        return;
    const OperationPage* page = pageFor(editingRecord_[0]);
    if (!page)
        return;
    const PageOperation& operation = page->operation;
    const std::optional<FilterRecord> record =
        operation.ready && !operation.ready() ? std::nullopt : RecordOfControls(operation);
    if (!record) {
        dialogs_.message(QString("With the values the %1 page shows, its Do would apply nothing.").arg(page->caption),
                         kError, Dialogs::Buttons::Ok);
        return;
    }
    const int step = *editing_;
    if (!editList([step, &record](RecordList& list) { return list.replace(step, *record); }, step))
        return;
    editing_ = step;
    editingRecord_.assign(record->begin(), record->end());
    if (operations_) {
        operations_->showEditing(step);
        operations_->showNote(QString("Step %1 rebuilt, and every step after it.").arg(step + 1));
    }
}

void TForm1::applyStepText(int step, const QString& statement)
{
    const RecordList list = RecordList::Of(engine_);
    if (step < 0 || step >= list.count() || replaying())
        return;
    std::string text = statement.trimmed().toStdString();
    const std::span<const std::uint8_t> original = list.record(step);
    // A picture keeps its bits unless the statement gives others.
    if (IsPicture(original[0]) && text.rfind("picture", 0) == 0 && text.find("hex=") == std::string::npos &&
        text.find("base64=") == std::string::npos && text.find("file=") == std::string::npos) {
        static constexpr char kDigits[] = "0123456789abcdef";
        text += " hex=";
        for (const std::uint8_t byte : original.subspan(kRecordSize)) {
            text += kDigits[byte >> 4];
            text += kDigits[byte & 15];
        }
    }
    const QString folder = document_.file.isEmpty() ? QString() : QFileInfo(document_.file).path();
    const BuiltTexture built = BuildTexture(text, LocalPath(folder));
    if (built.error) {
        dialogs_.message(QString("The statement does not read, at column %1: %2")
                             .arg(built.error->column)
                             .arg(QString::fromStdString(built.error->message)),
                         kError, Dialogs::Buttons::Ok);
        return;
    }
    const std::optional<TextureHeader> header = ReadTextureHeader(built.file);
    const std::optional<RecordList> records = header ? RecordList::FromBytes(header->body, header->count) : std::nullopt;
    if (!records || records->count() != 1 || std::size_t(records->length()) != header->body.size()) {
        dialogs_.message("Write one operation, as the list shows it.", kError, Dialogs::Buttons::Ok);
        return;
    }
    if (!RunnableRow(records->header(0))) {
        dialogs_.message("Replay would skip that record, and it would drop out of the list: write an operation with "
                         "values it takes.",
                         kError, Dialogs::Buttons::Ok);
        return;
    }
    const std::vector<std::uint8_t> record(records->record(0).begin(), records->record(0).end());
    if (editList([step, &record](RecordList& l) { return l.replace(step, record); }, step) && operations_)
        operations_->showNote(QString("Step %1 rebuilt, and every step after it.").arg(step + 1));
}

bool TForm1::editList(const std::function<std::optional<std::string>(RecordList&)>& edit, std::optional<int> chosen)
{
    if (replaying()) {
        stepsChanged();
        return false;
    }
    RecordList list = RecordList::Of(engine_);
    if (const std::optional<std::string> refusal = edit(list)) {
        dialogs_.message(QString::fromStdString(*refusal), kError, Dialogs::Buttons::Ok);
        // A row a drag moved goes back where the list has it.
        stepsChanged();
        return false;
    }
    {
        const ReplayGuardHeld held(engine_);
        BeginBusy();
        editor_.SetList(list);
        EndBusy();
    }
    commitChange();
    documentTouched();
    // The replay installed the seeds its records carry.
    refreshSeedBoxes();
    if (operations_)
        operations_->chooseStep(chosen);
    return true;
}

HistoryEntry TForm1::currentEntry() const
{
    return {TextureFileBytes(engine_), document_.file.toStdString(), document_.name.toStdString(), !hasUnsavedChanges()};
}

void TForm1::commitChange()
{
    HistoryEntry entry = currentEntry();
    const HistoryEntry& now = history_.Current();
    // An operation its values turned away, a reset of a new texture: no change.
    if (entry.file == now.file && entry.documentFile == now.documentFile && entry.documentName == now.documentName)
        return;
    history_.Commit(std::move(entry));
}

void TForm1::putBack(const HistoryEntry& entry)
{
    const std::optional<TextureHeader> header = ReadTextureHeader(entry.file);
    const std::optional<RecordList> list = header ? RecordList::FromBytes(header->body, header->count) : std::nullopt;
    if (list) {
        const ReplayGuardHeld held(engine_);
        BeginBusy();
        editor_.SetList(*list);
        EndBusy();
    }
    const std::vector<std::uint8_t>* saved = history_.SavedBytesOf(entry.documentFile, entry.documentName);
    document_ = {QString::fromStdString(entry.documentFile), QString::fromStdString(entry.documentName),
                 saved ? std::optional(*saved) : std::nullopt};
    documentTouched();
    // The replay installed the seeds its records carry.
    refreshSeedBoxes();
    showExample(QString());
}

void TForm1::UndoChange()
{
    if (replaying())
        return;
    if (const HistoryEntry* entry = history_.Back())
        putBack(*entry);
}

void TForm1::RedoChange()
{
    if (replaying())
        return;
    if (const HistoryEntry* entry = history_.Forward())
        putBack(*entry);
}

void TForm1::startWith(const QString& file)
{
    offerLeftRecoveries();
    if (!file.isEmpty())
        openTexture(QFileInfo(file).absoluteFilePath(), Replacing::Load, true);
}

void TForm1::offerLeftRecoveries()
{
    QStringList seen{recovery_.path()};
    while (std::optional<LeftRecovery> left = ClaimLeftRecovery(recovery_.folder(), seen)) {
        seen << left->path;
        const std::optional<Recovery>& kept = left->recovery;
        // A damaged file, or a new texture with nothing in it, has nothing to give back.
        const bool worthOffering = kept && (ReadTextureHeader(kept->texture)->count > 0 || !kept->file.empty());
        if (worthOffering &&
            // Return restores: a reflex must not throw the work away.
            dialogs_.ask("Restore the texture that was open when Zirvane stopped?", "Recovered texture", true)) {
            restore(*kept);
            left->remove();
            return;
        }
        left->remove();
    }
}

void TForm1::restore(const Recovery& recovery)
{
    // Checked when it was read; an empty list is no news here.
    loadBytes(recovery.texture);
    // It counts as modified until it is saved.
    document_ = {QFile::decodeName(QByteArray::fromStdString(recovery.file)),
                 QFile::decodeName(QByteArray::fromStdString(recovery.name)), std::nullopt};
    history_.Start(currentEntry());
    documentTouched();
    refreshSeedBoxes();
    showExample(QString());
}

void TForm1::report(const FileReport& report)
{
    if (!report.ok) {
        // The design's message, and below it what went wrong with the file.
        QString text = QString::fromStdString(report.text);
        if (!report.reason.empty())
            text += "\n" + QString::fromStdString(report.reason);
        dialogs_.message(text, QString::fromStdString(report.title), Dialogs::Buttons::OkCancel);
    }
}

bool TForm1::settleUnsaved(Replacing replacing)
{
    if (!hasUnsavedChanges())
        return true;
    const char* whatHappens = "closing";
    switch (replacing) {
    case Replacing::Close:
        break;
    case Replacing::Load:
        whatHappens = "loading another texture";
        break;
    case Replacing::New:
        whatHappens = "starting a new texture";
        break;
    case Replacing::Example:
        whatHappens = "opening the example";
        break;
    case Replacing::Drop:
        whatHappens = "loading the dropped file";
        break;
    }
    const QString question = QString("The texture has changes that are not saved. Save them before %1?").arg(whatHappens);
    switch (dialogs_.askToSave(question, "Unsaved texture")) {
    case Dialogs::SaveAnswer::Save:
        return SaveTextureInPlace();
    case Dialogs::SaveAnswer::Discard:
        return true;
    case Dialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

void TForm1::LoadTexture()
{
    if (engine_.ReplayGuard)
        return;
    std::optional<QString> name;
    {
        const ReplayGuardHeld held(engine_);
        name = dialogs_.openFileOfTypes({kTextureFilter, kListingFilter});
    }
    if (name)
        openTexture(*name, Replacing::Load, true);
}

void TForm1::openTexture(const QString& path, Replacing replacing, bool ownFile)
{
    if (replaying())
        return;
    std::vector<std::uint8_t> bytes;
    // A file that will not load is reported before anything is asked.
    if (const FileReport read = ReadTextureOrListing(path, bytes); !read.ok) {
        report(read);
        return;
    }
    if (!settleUnsaved(replacing))
        return;
    const FileReport loaded = loadBytes(bytes);
    // An empty texture is loaded too, though it is reported.
    if (loaded.ok || loaded.text == kNoFilters) {
        // A listing is built in memory: saving it asks for a texture file's name.
        document_ = {ownFile && !IsListingFileName(path) ? path : QString(), QFileInfo(path).fileName(),
                     TextureFileBytes(engine_)};
        history_.FileHolds(document_.file.toStdString(), *document_.savedBytes);
        commitChange();
        documentTouched();
        if (ownFile)
            addRecentFile(path);
        showExample(replacing == Replacing::Example ? path : QString());
    }
    // The replay installed the seeds its records carry.
    refreshSeedBoxes();
    report(loaded);
}

FileReport TForm1::loadBytes(std::span<const std::uint8_t> bytes)
{
    // A load takes no copies of its steps: most loaded textures are never
    // edited, and the first edit or look at a step takes them as it replays.
    // It makes the steps' pictures only while the operations window shows
    // them, else it does not tell the step cache of its records at all (a
    // replay on several threads then keeps no layers for it either).
    const bool pictured = operations_ && operations_->isVisible();
    StepCache& steps = editor_.steps();
    steps.setCopying(false);
    if (!pictured)
        engine_.appendListener = nullptr;
    FileReport loaded;
    {
        const ReplayGuardHeld held(engine_);
        loaded = LoadTextureBytes(engine_, bytes);
    }
    engine_.appendListener = this;
    steps.setCopying(true);
    steps.KeepWhatStands();
    return loaded;
}

std::optional<QString> TForm1::saveName(const QString& filter, const QString& defaultSuffix)
{
    if (replaying())
        return std::nullopt;
    return dialogs_.saveFile(filter, defaultSuffix);
}

bool TForm1::writeTexture(const QString& name)
{
    const FileReport written = WriteTextureFile(engine_, LocalPath(name));
    report(written);
    if (!written.ok)
        return false;
    document_ = {name, QFileInfo(name).fileName(), TextureFileBytes(engine_)};
    history_.FileHolds(name.toStdString(), *document_.savedBytes);
    history_.SetCurrentDocument(name.toStdString(), document_.name.toStdString(), true);
    documentTouched();
    addRecentFile(name);
    return true;
}

std::optional<QString> TForm1::textureSaveName()
{
    std::optional<QString> name = saveName(kTextureFilter, "pxw");
    // The dialog adds .pxw only to a name typed without any extension;
    // texture data goes into no file named as anything else ("exp.png", "a.b.c").
    if (!name || name->endsWith(".pxw", Qt::CaseInsensitive))
        return name;
    *name += ".pxw";
    // The dialog asked before replacing the name as typed, not this one.
    if (QFileInfo::exists(*name) &&
        !dialogs_.ask(QString("%1 exists already. Replace it?").arg(QFileInfo(*name).fileName()), "Save"))
        return std::nullopt;
    return name;
}

bool TForm1::saveTextureAs()
{
    const std::optional<QString> name = textureSaveName();
    if (!name)
        return false;
    if (name->contains("ktow"))
        dialogs_.message("Het volgende lied is opgedragen aan K-tow:", "Bot", Dialogs::Buttons::Ok);
    if (name->contains("ik hou van rix"))
        filePage_.Lovelabel->setText("Ik ook van jou!");
    return writeTexture(*name);
}

void TForm1::SaveTexture() { saveTextureAs(); }

bool TForm1::SaveTextureInPlace()
{
    if (replaying())
        return false;
    return document_.file.isEmpty() ? saveTextureAs() : writeTexture(document_.file);
}

std::optional<QString> TForm1::exportName(const std::vector<Dialogs::FileType>& types)
{
    if (replaying())
        return std::nullopt;
    const std::optional<Dialogs::SaveChoice> chosen = dialogs_.saveFileOfTypes(types);
    if (!chosen)
        return std::nullopt;
    // The typed extension decides the format; the chosen type only names one
    // that was not typed.
    const int type = std::clamp(chosen->type, 0, int(types.size()) - 1);
    return WithSuffix(chosen->name, types[std::size_t(type)].defaultSuffix);
}

std::optional<LayerViews> TForm1::exportLayers(std::optional<LayersAt>& rendered)
{
    const int side = filePage_.Exportsizekiezer->currentData().toInt();
    if (!IsRenderSide(side) || side == kSide)
        return ViewsOf(engine_);
    const std::vector<std::uint8_t> file = TextureFileBytes(engine_);
    BeginBusy();
    try {
        rendered = ReplayTextureAt(file, side);
        // An empty list renders as the blank layers it shows.
        if (!rendered && engine_.FilterCount == 0)
            rendered.emplace(side);
    } catch (const std::bad_alloc&) {
        rendered.reset();
        EndBusy();
        report(FileReport::Problem(QString("There is not enough memory to render the texture at %1 x %1.")
                                       .arg(side)
                                       .toStdString(),
                                   kError));
        return std::nullopt;
    }
    EndBusy();
    if (!rendered) {
        report(FileReport::Problem(kCreationFailed, kFileError));
        return std::nullopt;
    }
    return ViewsOf(*rendered);
}

void TForm1::keepExportSize()
{
    QComboBox* size = filePage_.Exportsizekiezer;
    size->setCurrentIndex(std::max(0, size->findData(settings_.exportSize())));
    connect(size, &QComboBox::currentIndexChanged, this,
            [this, size] { settings_.setExportSize(size->currentData().toInt()); });
}

std::optional<int> TForm1::exportedLayer() const
{
    const int layer = filePage_.Savetgakiezer->itemIndex();
    if (layer < 0 || layer >= kLayerCount)
        return std::nullopt;
    return layer;
}

void TForm1::SavetgaknopClick()
{
    const std::optional<int> layer = exportedLayer();
    if (!layer)
        return;
    // A DDS of the layer is BC1.
    const std::optional<QString> name = exportName({kTargaType, kPngType, kDdsType});
    if (!name)
        return;
    std::optional<LayersAt> rendered;
    if (const std::optional<LayerViews> layers = exportLayers(rendered))
        report(ExportLayer((*layers)[std::size_t(*layer)], LocalPath(*name)));
}

void TForm1::ExamplekiezerActivated(int index)
{
    const QString path = filePage_.Examplekiezer->itemData(index).toString();
    // Until the example is loaded the list shows what it showed before.
    showExample(shownExample_);
    if (!path.isEmpty())
        openTexture(path, Replacing::Example, false);
}

void TForm1::showExample(const QString& path)
{
    shownExample_ = path;
    filePage_.Examplekiezer->setCurrentIndex(path.isEmpty() ? -1 : filePage_.Examplekiezer->findData(path));
}

void TForm1::addRecentFile(const QString& path)
{
    if (settings_.addRecentFile(QFileInfo(path).absoluteFilePath()))
        showRecentFiles();
}

void TForm1::showRecentFiles()
{
    QComboBox* list = filePage_.Recentkiezer;
    list->clear();
    const QStringList files = settings_.recentFiles();
    for (const QString& file : files) {
        // Files of the same name tell themselves apart by their folders.
        const QString name = QFileInfo(file).fileName();
        const bool shared = std::count_if(files.begin(), files.end(),
                                          [&](const QString& other) { return QFileInfo(other).fileName() == name; }) > 1;
        list->addItem(shared ? QString("%1 (%2)").arg(name, QDir::toNativeSeparators(QFileInfo(file).path())) : name,
                      file);
        list->setItemData(list->count() - 1, QDir::toNativeSeparators(file), Qt::ToolTipRole);
    }
    list->setPlaceholderText(files.isEmpty() ? "No recent files" : "Recent");
    list->setCurrentIndex(-1);
    list->setEnabled(!files.isEmpty());
}

void TForm1::RecentkiezerActivated(int index)
{
    const QString path = filePage_.Recentkiezer->itemData(index).toString();
    filePage_.Recentkiezer->setCurrentIndex(-1);
    if (path.isEmpty() || replaying())
        return;
    if (!QFileInfo::exists(path)) {
        dialogs_.message(QString("The file %1 is not there any more. It is taken off the Recent list.")
                             .arg(QDir::toNativeSeparators(path)),
                         kFileError, Dialogs::Buttons::Ok);
        settings_.removeRecentFile(path);
        showRecentFiles();
        return;
    }
    openTexture(path, Replacing::Load, true);
}

void TForm1::keepNormalMapSettings()
{
    FilePage& file = filePage_;
    const Settings::NormalMap kept =
        settings_.normalMap({file.Normalmapchannelkiezer->itemIndex(), file.Normalmapstrengthkiezer->value(),
                             file.Normalmapdirectx->isChecked(), file.Normalmap16bit->isChecked()});
    file.Normalmapchannelkiezer->setItemIndex(kept.height);
    file.Normalmapstrengthkiezer->setValue(kept.strength);
    file.Normalmapdirectx->setChecked(kept.directX);
    file.Normalmap16bit->setChecked(kept.sixteenBits);
    const auto keep = [this] {
        settings_.setNormalMap({filePage_.Normalmapchannelkiezer->itemIndex(), filePage_.Normalmapstrengthkiezer->value(),
                                filePage_.Normalmapdirectx->isChecked(), filePage_.Normalmap16bit->isChecked()});
    };
    connect(file.Normalmapchannelkiezer, &RadioGroup::clicked, this, keep);
    connect(file.Normalmapstrengthkiezer, &QSpinBox::valueChanged, this, keep);
    connect(file.Normalmapdirectx, &QCheckBox::toggled, this, keep);
    connect(file.Normalmap16bit, &QCheckBox::toggled, this, keep);
}

void TForm1::NormalmapknopClick()
{
    const std::optional<int> layer = exportedLayer();
    if (!layer)
        return;
    // The typed extension decides: a DDS is BC5, and 16 bits count for a PNG.
    const std::optional<QString> name = exportName({kPngType, kTargaType, kDdsType});
    if (!name)
        return;
    constexpr HeightSource kSources[] = {HeightSource::Red, HeightSource::Green, HeightSource::Blue,
                                         HeightSource::Luma};
    NormalMapSettings settings;
    settings.source = kSources[std::clamp(filePage_.Normalmapchannelkiezer->itemIndex(), 0, 3)];
    settings.strength = filePage_.Normalmapstrengthkiezer->value();
    settings.directX = filePage_.Normalmapdirectx->isChecked();
    const NormalMapDepth depth = filePage_.Normalmap16bit->isChecked() ? NormalMapDepth::Sixteen : NormalMapDepth::Eight;
    std::optional<LayersAt> rendered;
    if (const std::optional<LayerViews> layers = exportLayers(rendered))
        report(ExportNormalMap((*layers)[std::size_t(*layer)], settings, LocalPath(*name), depth));
}

void TForm1::PackchannelsknopClick()
{
    if (replaying())
        return;
    PackChannelsWindow window(dialogs_, this);
    window.setChoice(settings_.packChannels(window.choice()));
    dialogs_.showModal(window);
    if (window.result() != QDialog::Accepted)
        return;
    const ImageExport choice = window.choice();
    settings_.setPackChannels(choice);
    const Dialogs::FileType& type = FileTypeOf(choice.format);
    const std::optional<QString> name = saveName(type.filter, type.defaultSuffix);
    if (!name)
        return;
    std::optional<LayersAt> rendered;
    if (const std::optional<LayerViews> layers = exportLayers(rendered))
        report(ExportImage(*layers, choice, LocalPath(WithSuffix(*name, type.defaultSuffix))));
}

void TForm1::ExportallknopClick()
{
    const std::optional<QString> chosen = exportName({kTargaType, kPngType, kDdsType});
    if (!chosen)
        return;
    // "tex.tga" becomes tex_0.tga to tex_3.tga beside it.
    const QFileInfo file(*chosen);
    const QString suffix = file.suffix().isEmpty() ? QString() : "." + file.suffix();
    const QString stem = chosen->left(chosen->size() - suffix.size());
    std::array<QString, kLayerCount> names;
    bool exists = false;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        names[layer] = stem + "_" + QString::number(layer) + suffix;
        exists = exists || QFileInfo::exists(names[layer]);
    }
    const QString first = QFileInfo(names[0]).fileName(), last = QFileInfo(names[3]).fileName();
    if (exists && !dialogs_.ask(QString("Some of the files %1 to %2 exist already. Replace them?").arg(first, last),
                                "Export all layers"))
        return;
    std::optional<LayersAt> rendered;
    const std::optional<LayerViews> layers = exportLayers(rendered);
    if (!layers)
        return;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const FileReport written = ExportLayer((*layers)[std::size_t(layer)], LocalPath(names[layer]));
        if (!written.ok) {
            report(written);
            return;
        }
    }
}

void TForm1::NewpxwknopClick()
{
    if (replaying() || !settleUnsaved(Replacing::New))
        return;
    BeginBusy();
    ResetTexture(engine_);
    EndBusy();
    document_ = {QString(), QString(), TextureFileBytes(engine_)};
    commitChange();
    documentTouched();
    showExample(QString());
}

void TForm1::UndoknopClick()
{
    if (engine_.ReplayGuard)
        return;
    const ReplayGuardHeld held(engine_);
    if (engine_.FilterCount <= 0) {
        dialogs_.message("Would you like -1 filters?", "Jerk!", Dialogs::Buttons::Ok);
    } else {
        BeginBusy();
        // What UndoLast leaves, replaying only from the nearest kept copy.
        RecordList list = RecordList::Of(engine_);
        list.remove(list.count() - 1);
        editor_.SetList(list);
        EndBusy();
        commitChange();
        documentTouched();
        refreshSeedBoxes();
    }
}

void TForm1::refreshSeedBoxes()
{
    for (SeedBox* box : seedBoxes_)
        box->showSeed();
}

void TForm1::Button2Click() { dialogs_.showModal(*aboutBox_); }

void TForm1::Timer1Timer() { StirSeed(engine_); }

void TForm1::LayerShown(int layer, const Layer& pixels)
{
    // A replay draws nothing until its records are done, then shows the layers.
    replayEnded();
    showView(layer, pixels);
}

void TForm1::showView(int layer, const Layer& pixels)
{
    QImage& view = layerViews_[layer];
    std::uint32_t differs = 0;
    for (int y = 0; y < kSide; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(view.scanLine(y));
        const std::uint32_t* source = pixels.data() + y * kSide;
        for (int x = 0; x < kSide; ++x) {
            const std::uint32_t shown = 0xFF000000u | (source[x] & 0xFFFFFFu);
            differs |= line[x] ^ shown;
            line[x] = shown;
        }
    }
    // A replay shows every layer at its end, most of them as they were.
    if (!differs)
        return;
    // One rectangle round every view to draw: the painter draws an image
    // clipped to a rectangle as one copy, and to a region of several (the
    // four views with the gaps between them) span by span on Qt's threads.
    viewsToDraw_ = viewsToDraw_.united(QRect(ViewPosition(layer), QSize(kSide, kSide)));
    update(viewsToDraw_);
    if (seamlessViews_[layer])
        seamlessViews_[layer]->showLayer(view);
}

SeamlessView& TForm1::openSeamlessView(int layer)
{
    if (!seamlessViews_[layer]) {
        auto* view = new SeamlessView(layer, this, {undoAction_, redoAction_});
        view->setZoom(SeamlessView::Zoom(settings_.tiledZoom()));
        connect(view, &SeamlessView::zoomChanged, this,
                [this](SeamlessView::Zoom zoom) { settings_.setTiledZoom(int(zoom)); });
        seamlessViews_[layer] = view;
    }
    SeamlessView& view = *seamlessViews_[layer];
    view.showLayer(layerViews_[layer]);
    view.show();
    view.raise();
    view.activateWindow();
    return view;
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const int layer = layerAt(event->position().toPoint()); layer >= 0) {
        openSeamlessView(layer);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TForm1::CountBoxChanged(int count)
{
    countWaiting_ = count;
    if (!inReplay_ || !countShown_.isValid() || countShown_.elapsed() >= kFrameMilliseconds)
        showWaitingCount();
}

void TForm1::showWaitingCount()
{
    if (!countWaiting_)
        return;
    Edit1->setText(QString::number(*countWaiting_));
    countWaiting_.reset();
    countShown_.start();
}

void TForm1::replayEnded()
{
    inReplay_ = false;
    showWaitingCount();
    letGoOfBottomRow();
}

void TForm1::ReplayGaugeRange(int min, int max)
{
    // The gauge and the count box are drawn when the replay has run a frame,
    // or at its end: a short replay (an undo, an edit near the end) draws
    // them once.
    holdBottomRow();
    replayBegan_.start();
    replayGaugeMin_ = min;
    replayGaugeMax_ = max;
    // A bar with an empty range would show Qt's busy animation; a one-record
    // replay shows as empty, then full.
    DrawnAtNextFrame(*CGauge1, [&] {
        CGauge1->setRange(min, std::max(max, min + 1));
        CGauge1->setValue(min);
    });
    // Whatever waits runs once during every replay, however short.
    pumped_.invalidate();
    inReplay_ = true;
    countShown_.invalidate();
}

TForm1::BarShown TForm1::barShown() const { return {CGauge1->minimum(), CGauge1->maximum(), CGauge1->value()}; }

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        if (watched == CGauge1)
            barDrawn_ = barShown();
        else if (watched == Edit1)
            countDrawn_ = Edit1->text();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::holdBottomRow()
{
    if (bottomRowHeld_)
        return;
    bottomRowHeld_ = true;
    // One whose last change still waits to be drawn is not held: the window
    // would draw what lies under it, and not it.
    if (barDrawn_ == barShown())
        CGauge1->setUpdatesEnabled(false);
    if (countDrawn_ == Edit1->text())
        Edit1->setUpdatesEnabled(false);
}

void TForm1::letGoOfBottomRow()
{
    if (!bottomRowHeld_)
        return;
    bottomRowHeld_ = false;
    // Each held asks to be drawn with the next frame.
    for (QWidget* held : {static_cast<QWidget*>(CGauge1), static_cast<QWidget*>(Edit1)})
        if (!held->updatesEnabled())
            held->setUpdatesEnabled(true);
}

void TForm1::ReplayGaugePosition(int position)
{
    DrawnAtNextFrame(*CGauge1, [&] {
        if (replayGaugeMax_ > replayGaugeMin_)
            CGauge1->setValue(position);
        else
            CGauge1->setValue(position >= replayGaugeMax_ ? replayGaugeMin_ + 1 : replayGaugeMin_);
    });
    if (position >= replayGaugeMax_)
        replayEnded();
}

void TForm1::InnerGaugeRange(int min, int max) { Tussengauge->setRange(min, max); }

void TForm1::InnerGaugePosition(int position)
{
    Tussengauge->setPosition(position);
    // The operation holds the event loop until it ends: the pie is drawn now,
    // once a frame, when what it shows changed; the last position is drawn
    // when the events next run.
    if (!pieDrawn_.isValid() || pieDrawn_.elapsed() >= kFrameMilliseconds) {
        if (Tussengauge->percentDrawn() != Tussengauge->percentDone())
            Tussengauge->repaint();
        pieDrawn_.start();
    }
}

void TForm1::PumpEvents()
{
    // Called after every record of a replay, which may take microseconds:
    // the events (and the repaints they bring) run once a frame.
    if (pumped_.isValid() && pumped_.elapsed() < kFrameMilliseconds)
        return;
    if (replayBegan_.isValid() && replayBegan_.elapsed() >= kFrameMilliseconds)
        letGoOfBottomRow();
    showWaitingCount();
    QCoreApplication::processEvents();
    pumped_.start();
}

void TForm1::paintEvent(QPaintEvent*)
{
    viewsToDraw_ = QRect();
    QPainter painter(this);
    for (int layer = 0; layer < kLayerCount; ++layer)
        painter.drawImage(ViewPosition(layer), layerViews_[layer]);
    if (shownStep_) {
        // A band across the views, so a step is never taken for the texture.
        const QRect band(0, 0, 2 * kSide + 2, 20);
        painter.fillRect(band, QColor(0, 0, 0, 180));
        painter.setPen(Qt::yellow);
        painter.drawText(band, Qt::AlignCenter,
                         QString("Step %1 of %2. Escape goes back to the end").arg(*shownStep_ + 1).arg(engine_.FilterCount));
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A load or undo is still running inside a handler below this one.
    if (replaying()) {
        event->ignore();
        return;
    }
    if (!settleUnsaved(Replacing::Close)) {
        event->ignore();
        return;
    }
    for (SeamlessView* view : seamlessViews_)
        if (view)
            view->close();
    recovery_.remove();
    event->accept();
}

}  // namespace zirvane::ui
