// The Clear page: blanks one layer as a recorded operation. It has no preview.
#include "engine/core/clear_layer.h"
#include "ui/pagekit.h"
#include "ui/pages.h"

namespace zirvane::ui {

void BuildClearPage(PageKit& kit)
{
    RadioGroup* layer = kit.layerChooser("Clearkiezer");
    kit.doAndPreview({"ClearButton", "Do clear"},
                     {.opcode = Opcode::Clear, .target = layer, .run = [](Engine& e, int target) { ClearLayer(e, target); }});
}

}  // namespace zirvane::ui
