// Replay rebuilds the layers from the first n records of the filter list.
#pragma once

#include "engine/core/engine.h"

namespace zirvane {

// Runs records 0..n-1 from the start of the list through the dispatch table.
// Neither blanks the layers nor touches the counters: the callers do.
void FilterReplay(Engine& e, int n);
// The same for records first..n-1 only, record `first` starting at byte
// `offset`: the layers already hold what the records before it made. The
// gauge runs over all n records, the skipped ones counting as done.
void FilterReplayFrom(Engine& e, int first, int offset, int n);

}  // namespace zirvane
