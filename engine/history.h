// Clear, reset and undo: the three ways of going back.
#pragma once

#include "engine/engine.h"

namespace zirvane {

// Blanks one layer as a recorded operation (opcode 6).
void ClearLayer(Engine& e, int layer);
// Starts a new texture: empty list, four black layers. Touches nothing else.
void ResetTexture(Engine& e);
// Removes the last record and rebuilds the layers by replaying the rest.
// The caller makes sure the list is not empty.
void UndoLast(Engine& e);

}  // namespace zirvane
