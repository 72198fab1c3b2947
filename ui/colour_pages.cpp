// The colour pages.
#include "ui/pages.h"

#include "ui/pagekit.h"

namespace zirvane::ui {

void BuildInvertPage(PageKit&) {}
void BuildContrastPage(PageKit&) {}
void BuildBrightPage(PageKit&) {}
void BuildSinePage(PageKit&) {}
void BuildScalePage(PageKit&) {}
void BuildHsvPage(PageKit&) {}
void BuildColorizePage(PageKit&) {}
void BuildEmbossPage(PageKit&) {}

}  // namespace zirvane::ui
