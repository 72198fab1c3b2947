// Clear: the operation that blanks one layer.
#pragma once

#include "engine/core/engine.h"

namespace zirvane {

// Blanks one layer as a recorded operation.
void ClearLayer(Engine& e, int layer);

}  // namespace zirvane
