// The generator pages.
#include "ui/pages.h"

#include "ui/pagekit.h"

namespace zirvane::ui {

void BuildEnvmapPage(PageKit&) {}
void BuildPlasmaPage(PageKit&) {}
void BuildPicturePage(PageKit&) {}
void BuildSubPage(PageKit&) {}
void BuildFractalPage(PageKit&) {}
void BuildCellsPage(PageKit&) {}

}  // namespace zirvane::ui
