// The layer operations at side N = 256 s that look beyond their own pixel:
// each takes the layers at N in place of the engine and then the parameters
// of its operation at 256, in record order.
#pragma once

#include "engine/core/layers_at.h"

namespace zirvane {

// The shift a texels (a s pixels) down and right, a step past the right edge
// carrying one texel (s rows) further down, as a step past the right edge at
// 256 goes on in the next row.
void DifferenceEmbossLayerAt(LayersAt& t, int layer, int a);

}  // namespace zirvane
