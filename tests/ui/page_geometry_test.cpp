// Every page laid out inside the window at the scale it runs at: every
// visible widget of every page lies inside its parent, and the window inside
// the screen. It runs twice on a screen 800 logical pixels wide, the design's
// width: at QT_SCALE_FACTOR 1 (800 x 600) and 2 (1600 x 1200), each on an
// offscreen screen without window frames, as without a window manager (see
// tests/CMakeLists.txt).
#include <QScreen>
#include <QTabWidget>

#include "ui/page_control.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

// The visible widgets under `widget` that do not lie inside their parents,
// each with where it is and where its parent ends.
void CollectOutside(const QWidget* widget, QStringList& outside)
{
    for (const QObject* child : widget->children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (!control || control->isWindow() || !control->isVisible())
            continue;
        if (!widget->rect().contains(control->geometry())) {
            const QRect g = control->geometry();
            outside << QString("%1 (%2 in %3) at %4,%5 %6x%7 in %8x%9")
                           .arg(control->objectName(), control->metaObject()->className(), widget->objectName())
                           .arg(g.x())
                           .arg(g.y())
                           .arg(g.width())
                           .arg(g.height())
                           .arg(widget->width())
                           .arg(widget->height());
        }
        CollectOutside(control, outside);
    }
}

TEST(PageGeometry, EveryVisibleWidgetOfEveryPageLiesInsideItsParentAndTheWindowInsideTheScreen)
{
    FakeDialogs dialogs;
    // On the screen the window opens on, as the program places it.
    TForm1 form(dialogs);
    ASSERT_FALSE(form.endRequested());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect screen = form.screen()->geometry();
    EXPECT_TRUE(screen.contains(form.frameGeometry()))
        << "window " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " on a screen of "
        << screen.width() << "x" << screen.height();

    auto* top = form.findChild<PageControl*>("PageControl1");
    ASSERT_NE(top, nullptr);
    int pages = 0;
    for (int t = 0; t < top->count(); ++t) {
        top->setCurrentIndex(t);
        auto* inner = top->currentWidget()->findChild<PageControl*>();
        for (int i = 0; i < (inner ? inner->count() : 1); ++i) {
            if (inner)
                inner->setCurrentIndex(i);
            QApplication::processEvents();
            const QString name = top->tabText(t) + (inner ? "/" + inner->tabText(i) : QString());
            QStringList outside;
            CollectOutside(&form, outside);
            EXPECT_TRUE(outside.isEmpty()) << name.toStdString() << ":\n  " << outside.join("\n  ").toStdString();
            ++pages;
        }
    }
    EXPECT_EQ(pages, 30);
}

}  // namespace
}  // namespace zirvane::ui::testing
