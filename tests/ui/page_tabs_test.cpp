// The page controls from the keyboard and the mouse: Tab walks the tabs, the
// visible page and the bottom row and comes back round; Ctrl+Tab, Ctrl+PageDown
// and their reverses move between pages; the tab under the mouse lights up.
#include <QRadioButton>
#include <QTabWidget>

#include <set>

#include "ui/page_control.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using PageTabs = ShownFormTest;

std::set<std::string> Names(const std::set<QWidget*>& widgets)
{
    std::set<std::string> names;
    for (const QWidget* widget : widgets)
        names.insert(widget->objectName().isEmpty() ? widget->parentWidget()->objectName().toStdString() + "/" +
                                                          widget->metaObject()->className()
                                                    : widget->objectName().toStdString());
    return names;
}

// Every page of the window: a top-level index and, but for File, an inner one.
struct PageAt {
    int top;
    int inner;  // -1: File
};
std::vector<PageAt> EveryPage(QTabWidget* top)
{
    std::vector<PageAt> pages;
    for (int t = 0; t < top->count(); ++t) {
        auto* inner = top->widget(t)->findChild<PageControl*>();
        if (!inner)
            pages.push_back({t, -1});
        for (int i = 0; inner && i < inner->count(); ++i)
            pages.push_back({t, i});
    }
    return pages;
}

TEST_F(PageTabs, TabWalksTheTabsThePageAndTheBottomRowAndComesBackRound)
{
    auto* top = find<PageControl>("PageControl1");
    ASSERT_NE(top, nullptr);
    auto* undo = find<QPushButton>("Undoknop");
    for (const PageAt& at : EveryPage(top)) {
        top->setCurrentIndex(at.top);
        auto* inner = top->currentWidget()->findChild<PageControl*>();
        if (inner)
            inner->setCurrentIndex(at.inner);
        QWidget* page = inner ? inner->currentWidget() : top->currentWidget();
        QString where = top->tabText(at.top);
        if (inner)
            where += "/" + inner->tabText(at.inner);
        SCOPED_TRACE(where.toStdString());
        // The walk starts where Undo leaves the focus.
        undo->setFocus();
        click("Undoknop");

        // What Tab should reach: each tab strip, every control on the page that
        // takes the focus from Tab (of a group of radio items, the chosen one),
        // and the bottom row.
        std::set<QWidget*> expected{top->focusProxy(), undo, find<QWidget>("Edit1")};
        if (inner)
            expected.insert(inner->focusProxy());
        for (QWidget* control : page->findChildren<QWidget*>()) {
            auto* radio = qobject_cast<QRadioButton*>(control);
            if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) &&
                !control->focusProxy() && !(radio && !radio->isChecked()))
                expected.insert(control);
        }
        std::set<QWidget*> reached;
        bool cameBack = false;
        for (int presses = 0; presses < 100 && !cameBack; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(expected.count(focus)) << focus->objectName().toStdString();
            reached.insert(focus);
            cameBack = focus == undo;
        }
        EXPECT_TRUE(cameBack);
        EXPECT_EQ(Names(reached), Names(expected));
    }
}

TEST_F(PageTabs, ControlKeysMoveBetweenThePagesOfTheFocusedTabs)
{
    auto* top = find<PageControl>("PageControl1");
    auto* create = find<PageControl>("PageControl2");
    ASSERT_TRUE(top && create);
    const auto press = [](QKeyCombination keys) {
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
    };
    top->focusProxy()->setFocus();
    const struct {
        QKeyCombination keys;
        int top;
        int create;
    } steps[] = {
        {Qt::CTRL | Qt::Key_Tab, 1, 5},         {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 0, 5},
        {Qt::CTRL | Qt::Key_PageUp, 5, 5},      {Qt::CTRL | Qt::Key_PageDown, 0, 5},
        {Qt::Key_Right, 1, 5},                  {Qt::Key_Home, 0, 5},
        {Qt::Key_Left, 0, 5},  // no further than the first
    };
    for (const auto& step : steps) {
        press(step.keys);
        EXPECT_EQ(top->currentIndex(), step.top) << QKeySequence(step.keys).toString().toStdString();
    }
    // The inner tabs move their own pages, round from the last to the first.
    create->focusProxy()->setFocus();
    for (const auto& [keys, expected] : {std::pair{Qt::CTRL | Qt::Key_PageDown, 6}, {Qt::CTRL | Qt::Key_Tab, 0},
                                         {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, 6}, {Qt::Key_End, 6}}) {
        press(keys);
        EXPECT_EQ(create->currentIndex(), expected) << QKeySequence(keys).toString().toStdString();
    }
    EXPECT_EQ(top->currentIndex(), 0);
    // From a control on a page the keys reach that page's tabs.
    find<QWidget>("Cellchannelkiezer0")->setFocus();
    press(Qt::CTRL | Qt::Key_PageUp);
    EXPECT_EQ(create->currentIndex(), 5);
    EXPECT_EQ(top->currentIndex(), 0);
}

TEST_F(PageTabs, TheTabUnderTheMouseLightsUp)
{
    auto* top = find<PageControl>("PageControl1");
    ASSERT_NE(top, nullptr);
    QWidget* strip = top->focusProxy();
    const QRect layerTab = top->tabRect(2);
    const QImage before = strip->grab().toImage();
    QTest::mouseMove(strip, layerTab.center());
    EXPECT_EQ(top->hoveredTab(), 2);
    const QImage hot = strip->grab().toImage();
    EXPECT_NE(hot.copy(layerTab), before.copy(layerTab));
    // Only that tab changes.
    const QRect createTab = top->tabRect(0);
    EXPECT_EQ(hot.copy(createTab), before.copy(createTab));
    QTest::mouseMove(strip, top->tabRect(0).center());
    EXPECT_EQ(top->hoveredTab(), 0);
    EXPECT_EQ(strip->grab().toImage().copy(layerTab), before.copy(layerTab));
}

}  // namespace
}  // namespace zirvane::ui::testing
