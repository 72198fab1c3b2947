// Reset and undo: starting a new texture, and taking the last record off.
#pragma once

#include "engine/core/engine.h"

namespace zirvane {

// Starts a new texture: empty list, four black layers. Touches nothing else.
void ResetTexture(Engine& e);
// Removes the last record and rebuilds the layers by replaying the rest.
// The caller makes sure the list is not empty.
void UndoLast(Engine& e);

// UndoLast in its two halves. The first takes the last record off the
// counters and shows the new count; it gives where that record starts, or -1
// when the list is empty (or its records would run past its capacity) and
// nothing was changed.
int RemoveLastRecord(Engine& e);
// The second: the layers rebuilt from black for the shortened list,
// replaying with recording off, and shown.
void RebuildLayers(Engine& e);

}  // namespace zirvane
