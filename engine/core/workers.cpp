#include "engine/core/workers.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zirvane {
namespace {

std::atomic<int> gWorkerLimit{-1};
thread_local bool tCallingThreadOnly = false;
thread_local int tWorkerNumber = 0;

}  // namespace

int AllowedCores()
{
#if defined(__linux__)
    // A mask too small for the system's cores (over 1,024) fails: then every core counts.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void SetWorkerLimit(int n) { gWorkerLimit = n < 0 ? -1 : n; }

int WorkerLimit() { return gWorkerLimit; }

int WorkerCount()
{
    if (tCallingThreadOnly)
        return 0;
    const int limit = gWorkerLimit;
    const int workers = std::min(AllowedCores() - 1, kMostWorkers);
    return limit < 0 ? workers : std::min(workers, limit);
}

CallingThreadOnly::CallingThreadOnly() : saved_(tCallingThreadOnly) { tCallingThreadOnly = true; }

CallingThreadOnly::~CallingThreadOnly() { tCallingThreadOnly = saved_; }

bool CallingThreadOnly::Active() { return tCallingThreadOnly; }

int WorkerNumber() { return tWorkerNumber; }

WorkerPool& WorkerPool::Instance()
{
    static WorkerPool pool;
    return pool;
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

int WorkerPool::Started()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(threads_.size());
}

int WorkerPool::Run(int workers, const std::function<void(int)>& task)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            while (int(threads_.size()) < workers)
                threads_.emplace_back([this, worker = int(threads_.size()) + 1] { Work(worker); });
        } catch (const std::system_error&) {
            // Fewer workers: the ones there share out the work.
        }
        task_ = &task;
        taking_ = std::min(workers, int(threads_.size()));
        open_ = true;
        came_ = 0;
        left_.store(0, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    task(0);
    int came;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
        came = came_;
    }
    auto allDone = [this, came] { return left_.load(std::memory_order_acquire) == came; };
    if (!SpinUntil(allDone)) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, allDone);
    }
    return came;
}

void WorkerPool::Work(int worker)
{
    tWorkerNumber = worker;
    unsigned seen = 0;
    for (;;) {
        const std::function<void(int)>* task;
        {
            auto called = [&] {
                return stop_.load(std::memory_order_relaxed) || generation_.load(std::memory_order_acquire) != seen;
            };
            SpinUntil(called);
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, called);
            if (stop_)
                return;
            seen = generation_.load(std::memory_order_relaxed);
            if (worker > taking_ || !open_)
                continue;
            ++came_;
            task = task_;
        }
        (*task)(worker);
        // The caller may have gone to sleep: under the lock, it either sees
        // this worker done before it sleeps or is woken.
        left_.fetch_add(1, std::memory_order_acq_rel);
        const std::lock_guard<std::mutex> lock(mutex_);
        done_.notify_one();
    }
}

}  // namespace zirvane
