// The two-level page control: PageControl1 holds the top-level pages in tab
// order; each but File holds an inner page control with one sub-page per
// operation, in the design's tab order, opened on its start page.
#pragma once

#include <functional>

class QTabWidget;
class QWidget;

namespace zirvane::ui {

class PageHost;
class PageKit;

// Builds PageControl1 at its place on `window` with every operation page, and
// the File page last, filled by `buildFilePage`. It shows "Create".
QTabWidget* BuildPageTree(PageHost& host, QWidget* window, const std::function<void(PageKit&)>& buildFilePage);

}  // namespace zirvane::ui
