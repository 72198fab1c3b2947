// The distort pages.
#include "ui/pages.h"

#include "ui/pagekit.h"

namespace zirvane::ui {

void BuildSinPage(PageKit&) {}
void BuildTwirlPage(PageKit&) {}
void BuildOffsetPage(PageKit&) {}
void BuildMapPage(PageKit&) {}
void BuildNormalBlurPage(PageKit&) {}
void BuildDirectionBlurPage(PageKit&) {}

}  // namespace zirvane::ui
