// Replay rebuilds the layers from the first n records of the filter list.
#pragma once

#include "engine/engine.h"

namespace zirvane {

// Runs records 0..n-1 from the start of the list through the dispatch table.
// Neither blanks the layers nor touches the counters: the callers do.
void FilterReplay(Engine& e, int n);

}  // namespace zirvane
