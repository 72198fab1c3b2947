#include "engine/core/clear_layer.h"

#include "engine/core/records.h"

namespace zirvane {

void ClearLayer(Engine& e, int layer)
{
    e.pixels(layer).fill(0);
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Clear, {layer}));
}

}  // namespace zirvane
