// The library's thread setting: the engine's worker limit.
#include "engine/core/workers.h"
#include "zirvane/zirvane.h"

namespace zirvane {

void SetWorkerThreads(int n) noexcept { SetWorkerLimit(n); }

}  // namespace zirvane
