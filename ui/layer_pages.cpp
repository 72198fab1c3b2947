// The layer pages.
#include "ui/pages.h"

#include "ui/pagekit.h"

namespace zirvane::ui {

void BuildMixPage(PageKit&) {}
void BuildXchgPage(PageKit&) {}
void BuildShadePage(PageKit&) {}
void BuildCopyPage(PageKit&) {}
void BuildMulPage(PageKit&) {}
void BuildAddPage(PageKit&) {}
void BuildMaxPage(PageKit&) {}
void BuildMixmapPage(PageKit&) {}

}  // namespace zirvane::ui
