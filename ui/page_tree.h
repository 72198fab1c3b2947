// The two-level page control: PageControl1 holds the top-level pages in tab
// order; each but File holds an inner page control with one sub-page per
// operation, in the design's tab order, opened on its start page.
#pragma once

#include <functional>
#include <vector>

#include "ui/pagekit.h"

class QTabWidget;
class QWidget;

namespace zirvane::ui {

class PageHost;

// An operation's page and what its Do runs, for opening a step of the list on it.
struct OperationPage {
    PageOperation operation;
    QWidget* sheet;     // its top-level page
    QTabWidget* inner;  // the inner page control that holds it
    QWidget* tab;       // its tab there
    QString caption;    // "Plasma"
    // Shows the page, as clicking its two tabs would.
    void show(QTabWidget* PageControl1) const;
};

// Builds PageControl1 at its place on `window` with every operation page, and
// the File page last, filled by `buildFilePage`. It shows "Create". Each page's
// Do operations are added to `pages`.
QTabWidget* BuildPageTree(PageHost& host, QWidget* window, const std::function<void(PageKit&)>& buildFilePage,
                          std::vector<OperationPage>& pages);

}  // namespace zirvane::ui
