// The colour operations at side N = 256 s that look beyond their own pixel:
// each takes the layers at N in place of the engine and then the parameters
// of its operation at 256, in record order.
#pragma once

#include "engine/core/layers_at.h"

namespace zirvane {

// The relief's stencil at +-s pixels: rows s apart, columns s to either side.
void EmbossLayerAt(LayersAt& t, int layer);

}  // namespace zirvane
