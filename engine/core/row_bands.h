// Work on the rows of a layer shared out over a few threads, for the heavy
// operations whose rows do not depend on each other. Every row comes out as
// it would on one thread (Determinism in docs/ARCHITECTURE.md).
#pragma once

#include <functional>

#include "engine/core/engine.h"

namespace zirvane {

// Calls work(first, end) for bands of consecutive indices that cover
// 0..count-1 once each and returns when all are done. The calling thread
// takes the first band; a few worker threads, started on first use and kept
// for the rest of the process, take the others. While another operation has
// the workers (an engine on another thread), or where the system gives no
// threads, the calling thread does all the bands itself.
void ForBands(int count, const std::function<void(int first, int end)>& work);

// The rows of a layer: work(firstRow, endRow).
inline void ForRowBands(const std::function<void(int firstRow, int endRow)>& work) { ForBands(kSide, work); }

}  // namespace zirvane
