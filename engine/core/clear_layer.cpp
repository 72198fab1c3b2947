#include "engine/core/clear_layer.h"

#include <algorithm>

#include "engine/core/records.h"
#include "engine/core/row_bands.h"

namespace zirvane {

void ClearLayer(Engine& e, int layer)
{
    Layer& pixels = e.pixels(layer);
    ForOwnRows([&](int firstRow, int endRow) {
        std::fill(pixels.begin() + firstRow * kSide, pixels.begin() + endRow * kSide, 0u);
    });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Clear, {layer}));
}

}  // namespace zirvane
