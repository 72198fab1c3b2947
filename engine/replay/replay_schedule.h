// Replay on several threads. A record may run as soon as every earlier record
// that writes a layer it reads or writes, or reads a layer it writes, is done:
// records on layers that do not meet run at once, each on the engine of the
// thread that runs it (engine/core: a worker's engine, with scratch buffers
// of its own, on the replayed engine's layers). Everything else a record
// leaves happens on the calling thread in record order, as a replay on one
// thread does it: its calls of the inner gauge and the count box, its record
// appended to the list (so the append listener hears of every record in
// order), the seed or colours it installs, the replay gauge and the events
// that run after it. The listener is given each record's layers as that
// record left them: a later record that is about to change one first keeps a
// copy while an earlier record still waits to be appended. Pixels are those
// of one thread: each record computes exactly what it would in order.
#pragma once

#include "engine/core/engine.h"

namespace zirvane {

// Runs records first..n-1 from byte `offset` of the list, as the replay in
// order does, and returns true; or returns false having done nothing when
// there is no worker to share them with (none allowed, another engine has the
// workers, CallingThreadOnly, or fewer than two records).
bool ReplayOnWorkers(Engine& e, int first, int offset, int n);

}  // namespace zirvane
