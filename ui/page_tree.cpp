#include "ui/page_tree.h"

#include <QScrollArea>

#include <vector>

#include "ui/page_control.h"
#include "ui/pagekit.h"
#include "ui/pages.h"

namespace zirvane::ui {

namespace {

struct SubPage {
    const char* caption;
    void (*build)(PageKit&);
};

struct TopPage {
    const char* caption;
    const char* control;  // the inner page control
    const char* start;    // the sub-page shown at start-up
    std::vector<SubPage> pages;
};

const std::vector<TopPage>& OperationPages()
{
    static const std::vector<TopPage> tree = {
        {"Create", "PageControl2", "Fractal",
         {{"Envmap", BuildEnvmapPage}, {"Clear", BuildClearPage}, {"Plasma", BuildPlasmaPage},
          {"Picture", BuildPicturePage}, {"Sub", BuildSubPage}, {"Fractal", BuildFractalPage},
          {"Cells", BuildCellsPage}}},
        {"Distort", "PageControl3", "Map",
         {{"Sin", BuildSinPage}, {"Twirl", BuildTwirlPage}, {"Offset", BuildOffsetPage}, {"Map", BuildMapPage}}},
        {"Layer", "PageControl5", "Shade",
         {{"Mix", BuildMixPage}, {"Xchg", BuildXchgPage}, {"Shade", BuildShadePage}, {"Copy", BuildCopyPage},
          {"Mul", BuildMulPage}, {"Add", BuildAddPage}, {"Max", BuildMaxPage}, {"Mixmap", BuildMixmapPage}}},
        {"Color", "PageControl4", "HSV",
         {{"Invert", BuildInvertPage}, {"Contrast", BuildContrastPage}, {"Bright", BuildBrightPage},
          {"Sine", BuildSinePage}, {"Scale", BuildScalePage}, {"HSV", BuildHsvPage},
          {"Colorize", BuildColorizePage}, {"Emboss", BuildEmbossPage}}},
        {"Blurs", "PageControl6", "Direction",
         {{"Normal", BuildNormalBlurPage}, {"Direction", BuildDirectionBlurPage}}},
    };
    return tree;
}

// A sub-page inside its scroll area: a page taller than its control scrolls
// rather than squeezing its controls.
QScrollArea* Scrolling(QWidget* page)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the tabs straight to the page's first control.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(page);
    scroll->viewport()->setAutoFillBackground(false);
    page->setAutoFillBackground(false);
    return scroll;
}

}  // namespace

void OperationPage::show(QTabWidget* PageControl1) const
{
    PageControl1->setCurrentWidget(sheet);
    inner->setCurrentWidget(tab);
}

QTabWidget* BuildPageTree(PageHost& host, QWidget* window, const std::function<void(PageKit&)>& buildFilePage,
                          std::vector<OperationPage>& pages)
{
    auto* PageControl1 = new PageControl("PageControl1", true, window);
    PageControl1->setGeometry(514, 8, 285, 537);
    for (const TopPage& top : OperationPages()) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString(top.caption) + "Sheet");
        PageControl1->addTab(sheet, top.caption);
        // Only the two blur pages keep to one row of tabs.
        const bool wrap = QString(top.control) != "PageControl6";
        auto* inner = new PageControl(top.control, wrap, sheet);
        inner->setGeometry(5, 8, 273, 495);
        for (const SubPage& sub : top.pages) {
            auto* page = new QWidget;
            page->setObjectName(QString(sub.caption) + "Sheet");
            QScrollArea* scroll = Scrolling(page);
            inner->addTab(scroll, sub.caption);
            PageKit kit(host, page);
            sub.build(kit);
            for (const PageOperation& operation : kit.operations())
                pages.push_back({operation, sheet, inner, scroll, sub.caption});
            if (QString(sub.caption) == top.start)
                inner->setCurrentWidget(scroll);
        }
    }
    auto* file = new QWidget;
    file->setObjectName("FileSheet");
    PageControl1->addTab(file, "File");
    PageKit kit(host, file);
    buildFilePage(kit);
    PageControl1->setCurrentIndex(0);
    return PageControl1;
}

}  // namespace zirvane::ui
