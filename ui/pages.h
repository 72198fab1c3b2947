// The operation pages, one builder per sub-page, called by the page tree (page_tree.h) in tab order.
#pragma once

namespace zirvane::ui {

class PageKit;

// Create (generators)
void BuildEnvmapPage(PageKit& kit);
void BuildClearPage(PageKit& kit);
void BuildPlasmaPage(PageKit& kit);
void BuildPicturePage(PageKit& kit);
void BuildSubPage(PageKit& kit);
void BuildFractalPage(PageKit& kit);
void BuildCellsPage(PageKit& kit);
// Distort and Blurs
void BuildSinPage(PageKit& kit);
void BuildTwirlPage(PageKit& kit);
void BuildOffsetPage(PageKit& kit);
void BuildMapPage(PageKit& kit);
void BuildNormalBlurPage(PageKit& kit);
void BuildDirectionBlurPage(PageKit& kit);
// Layer
void BuildMixPage(PageKit& kit);
void BuildXchgPage(PageKit& kit);
void BuildShadePage(PageKit& kit);
void BuildCopyPage(PageKit& kit);
void BuildMulPage(PageKit& kit);
void BuildAddPage(PageKit& kit);
void BuildMaxPage(PageKit& kit);
void BuildMixmapPage(PageKit& kit);
// Color
void BuildInvertPage(PageKit& kit);
void BuildContrastPage(PageKit& kit);
void BuildBrightPage(PageKit& kit);
void BuildSinePage(PageKit& kit);
void BuildScalePage(PageKit& kit);
void BuildHsvPage(PageKit& kit);
void BuildColorizePage(PageKit& kit);
void BuildEmbossPage(PageKit& kit);

}  // namespace zirvane::ui
