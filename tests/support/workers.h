// The worker setting for the life of a test scope, put back on every way out.
#pragma once

#include "engine/core/workers.h"

namespace zirvane::testing {

class WorkerLimitFor {
public:
    explicit WorkerLimitFor(int workers) : saved_(WorkerLimit()) { SetWorkerLimit(workers); }
    ~WorkerLimitFor() { SetWorkerLimit(saved_); }
    WorkerLimitFor(const WorkerLimitFor&) = delete;
    WorkerLimitFor& operator=(const WorkerLimitFor&) = delete;

private:
    int saved_;
};

// The worker settings a test of "the same pixels on any number of threads"
// runs: everything on the calling thread, one worker, two (three threads,
// whose bands of rows start on odd rows too, where the others' start on even
// ones only), and as many as the cores allow.
inline constexpr int kWorkerSettings[] = {0, 1, 2, 8};

}  // namespace zirvane::testing
