// The Do and Preview handling every page shares, and the kit's controls.
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QRegularExpression>

#include "engine/core/records.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

// A page of its own with an operation that inverts its target and records
// itself as the real invert does.
class KitPage : public FormTest {
protected:
    KitPage() : page(new QWidget(form.get())), kit(*form, page)
    {
        target = kit.layerChooser("Testkiezer");
        operation = {.opcode = Opcode::Invert, .target = target, .run = [this](Engine& e, int buffer) {
                         runs.push_back(buffer);
                         cursorDuringRun = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1;
                         for (std::uint32_t& p : e.pixels(buffer))
                             p ^= 0xFFFFFF;
                         ShowLayer(e, buffer);
                         Record(e, MakeRecord(Opcode::Invert, {buffer}));
                     }};
    }

    QWidget* page;
    PageKit kit;
    RadioGroup* target = nullptr;
    PageOperation operation;
    std::vector<int> runs;
    int cursorDuringRun = -2;
};

TEST_F(KitPage, PreviewRunsOnTheBufferAndShowsEverySecondPixelOfEverySecondRow)
{
    kit.doAndPreview({"Testknop", "Do test", "Testpreviewknop", "Testpreview"}, operation);
    // Unshifted, the fill gives every pixel of layer 2 a value of its own.
    FillLayers(engine(), 0);
    engine().pixels(2)[6 * kSide + 4] = 0x0000FFFF;  // inverted: pure red at preview (2, 3)
    click("ClearButton");                              // one record in the list beforehand
    const std::vector<Layer> before = Layers(engine());
    const QImage viewBefore = form->layerView(2);
    const auto listBefore = engine().FilterList;

    target->setItemIndex(2);
    click("Testpreviewknop");

    EXPECT_EQ(runs, std::vector<int>{kPreviewBuffer});
    EXPECT_EQ(cursorDuringRun, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_EQ(engine().pixels(layer), before[std::size_t(layer)]) << layer;
    EXPECT_EQ(form->layerView(2), viewBefore);
    EXPECT_EQ(engine().FilterCount, 1);
    EXPECT_EQ(engine().FilterListLength, 9);
    EXPECT_EQ(engine().FilterList, listBefore);
    EXPECT_EQ(text("Edit1"), "1");
    EXPECT_TRUE(engine().RecordingEnabled);

    const QImage& preview = find<PreviewImage>("Testpreview")->image();
    ASSERT_EQ(preview.size(), QSize(128, 128));
    for (int i = 0; i < 128; ++i)
        for (int j = 0; j < 128; ++j) {
            const std::uint32_t inverted = before[2][std::size_t(2 * i * kSide + 2 * j)] ^ 0xFFFFFF;
            ASSERT_EQ(preview.pixel(j, i), 0xFF000000u | inverted) << j << "," << i;
        }
    EXPECT_EQ(qRed(preview.pixel(2, 3)), 255);
    EXPECT_EQ(qGreen(preview.pixel(2, 3)), 0);
    EXPECT_EQ(qBlue(preview.pixel(2, 3)), 0);

    // The same values on Do put the previewed pixels into the layer and record them.
    click("Testknop");
    EXPECT_EQ(runs.back(), 2);
    EXPECT_EQ(engine().pixels(2)[6 * kSide + 4], 0x00FF0000u);
    EXPECT_EQ(engine().FilterCount, 2);
    EXPECT_EQ(text("Edit1"), "2");
}

TEST_F(KitPage, DoRunsOnTheChosenLayerWithOrWithoutTheBusyCursor)
{
    kit.doAndPreview({"Testknop", "Do test"}, operation);
    PageOperation quiet = operation;
    quiet.busyCursor = false;
    kit.doAndPreview({"Quietknop", "Do quietly"}, quiet);

    target->item(3)->click();
    click("Testknop");
    EXPECT_EQ(runs, std::vector<int>{3});
    EXPECT_EQ(cursorDuringRun, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(engine().pixels(3)[0], 0xFFFFFFu);
    EXPECT_EQ(engine().pixels(1)[0], 0u);

    click("Quietknop");
    EXPECT_EQ(cursorDuringRun, -1);
    EXPECT_EQ(engine().FilterCount, 2);
}

TEST_F(KitPage, NothingRunsWhenNotReadyWhenTheListIsFullOrDuringAReplay)
{
    bool ready = false;
    PageOperation guarded = operation;
    guarded.ready = [&ready] { return ready; };
    kit.doAndPreview({"Testknop", "Do test", "Testpreviewknop", "Testpreview"}, guarded);

    click("Testknop");
    click("Testpreviewknop");
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(find<PreviewImage>("Testpreview")->image().isNull());

    ready = true;
    engine().ReplayGuard = true;
    click("Testknop");
    click("Testpreviewknop");
    EXPECT_TRUE(runs.empty());
    engine().ReplayGuard = false;

    // A full list refuses the Do with the engine's own text; a preview records nothing and still runs.
    engine().FilterCount = kMaxRecords;
    engine().FilterListLength = kMaxRecords * kRecordSize;
    const std::string refusal = RefusalFor(engine(), Opcode::Invert).value();
    click("Testknop");
    EXPECT_TRUE(runs.empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.toStdString(), refusal);
    EXPECT_EQ(dialogs.messages[0].title, "Error");
    EXPECT_EQ(engine().pixels(0)[0], 0u);
    EXPECT_EQ(engine().FilterCount, kMaxRecords);
    click("Testpreviewknop");
    EXPECT_EQ(runs, std::vector<int>{kPreviewBuffer});
}

// As on "Offset", whose Do does nothing at 0, 0 while its preview runs.
TEST_F(KitPage, APreviewThatDoesNotWaitRunsWhileItsDoWaits)
{
    PageOperation doWaits = operation;
    doWaits.ready = [] { return false; };
    doWaits.previewWaitsUntilReady = false;
    kit.doAndPreview({"Testknop", "Do test", "Testpreviewknop", "Testpreview"}, doWaits);
    click("Testknop");
    EXPECT_TRUE(runs.empty());
    click("Testpreviewknop");
    EXPECT_EQ(runs, std::vector<int>{kPreviewBuffer});
    EXPECT_FALSE(find<PreviewImage>("Testpreview")->image().isNull());
    EXPECT_EQ(engine().FilterCount, 0);
}

TEST_F(KitPage, TrackBarsAndUpDownsMirrorIntoTheirBoxes)
{
    QSlider* bar = kit.trackBar("Testbar", "Testbox", "Amount", 0, 255, 40);
    QSlider* typable = kit.trackBar("Typebar", "Typebox", "", 1, 20, 4, true);
    QSpinBox* counter = kit.upDown("Testcounter", "Testcounterbox", "Sines", 1, 9, 9);
    EXPECT_EQ(text("Testbox"), "40");
    EXPECT_EQ(text("Testcounterbox"), "9");
    EXPECT_TRUE(find<QLineEdit>("Testbox")->isReadOnly());
    EXPECT_FALSE(find<QLineEdit>("Typebox")->isReadOnly());
    EXPECT_TRUE(find<QLineEdit>("Testcounterbox")->isReadOnly());

    bar->setValue(200);
    EXPECT_EQ(text("Testbox"), "200");
    bar->setValue(999);
    EXPECT_EQ(text("Testbox"), "255");

    // Until the user is done typing only the box changes; a move of the bar overwrites it.
    QLineEdit* typed = find<QLineEdit>("Typebox");
    typed->clear();
    typed->insert("17");
    EXPECT_EQ(typable->value(), 4);
    typable->setValue(5);
    EXPECT_EQ(text("Typebox"), "5");

    // No wrap-around at the ends.
    counter->stepUp();
    EXPECT_EQ(counter->value(), 9);
    counter->stepDown();
    EXPECT_EQ(text("Testcounterbox"), "8");
    EXPECT_EQ(engine().FilterCount, 0);
}

TEST_F(KitPage, RadioGroupsFillTheirColumnsTopToBottomAndReportEveryClick)
{
    RadioGroup* group = kit.radioGroup("Testgroup", "Kind", {"a", "b", "c", "d", "e"}, 1, 2);
    EXPECT_EQ(group->title(), "Kind");
    EXPECT_EQ(group->itemIndex(), 1);
    form->show();
    // Three rows: a b c down the first column, d e down the second.
    EXPECT_EQ(group->item(0)->x(), group->item(2)->x());
    EXPECT_GT(group->item(3)->x(), group->item(0)->x());
    EXPECT_EQ(group->item(3)->y(), group->item(0)->y());
    EXPECT_GT(group->item(2)->y(), group->item(1)->y());

    std::vector<int> clicks;
    QObject::connect(group, &RadioGroup::clicked, [&clicks](int index) { clicks.push_back(index); });
    group->item(4)->click();
    group->item(4)->click();
    group->setItemIndex(0);
    EXPECT_EQ(clicks, (std::vector<int>{4, 4}));
    EXPECT_EQ(group->itemIndex(), 0);
    group->setItemIndex(-1);
    EXPECT_EQ(group->itemIndex(), -1);
}

// The pages know the window only as their host: no file of the window's
// folder but the window's own and the program's entry includes its header.
TEST(PageHostOnly, NoPageCodeIncludesTheWindow)
{
    const QDir ui(QString(ZIRVANE_SOURCE_DIR) + "/ui");
    const QStringList files = ui.entryList({"*.cpp", "*.h"}, QDir::Files);
    ASSERT_TRUE(files.contains("pagekit.cpp"));
    static const QRegularExpression window(R"(^\s*#\s*include\s*"ui/Unit1\.h")", QRegularExpression::MultilineOption);
    for (const QString& name : files) {
        if (name == "Unit1.cpp" || name == "main.cpp")
            continue;
        QFile file(ui.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_FALSE(window.match(QString::fromUtf8(file.readAll())).hasMatch()) << name.toStdString();
    }
}

}  // namespace
}  // namespace zirvane::ui::testing
