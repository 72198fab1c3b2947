// The threads that work beside the calling one: how many the process may use,
// the one process-wide setting that bounds them, and the pool that runs them.
// Threads never change pixels (Determinism in docs/ARCHITECTURE.md): they
// only decide who computes which rows or records.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/vector_clones.h"

namespace zirvane {

// A moment's wait: the processor's pause hint, where it has one.
inline void SpinPause()
{
    if constexpr (ZIRVANE_HAS_SPIN_PAUSE) {
        for (int n = 0; n < 32; ++n)
            ZIRVANE_SPIN_PAUSE();
    } else {
        std::this_thread::yield();
    }
}

// How long a thread out of work stays awake for more before it sleeps. Waking
// a sleeping thread costs a system call, and on a virtual machine an idle
// processor's wake-up besides: 60 to 90 microseconds here, as much as the
// rows a light operation shares out, and a replay shares rows every few tens
// of microseconds.
inline constexpr std::chrono::microseconds kStayAwake{500};

// Waits awake until done() holds, for at most `budget`: true when it held.
// It gives way now and then to any other thread waiting for its core, which
// may be the one it waits for.
template <class Done>
bool SpinUntil(Done done, std::chrono::microseconds budget = kStayAwake)
{
    const auto end = std::chrono::steady_clock::now() + budget;
    for (;;) {
        for (int n = 0; n < 16; ++n) {
            if (done())
                return true;
            SpinPause();
        }
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::yield();
    }
}

// A lock held for a few instructions at a time by threads that are awake
// anyway: one that finds it held waits awake. A std::mutex found held puts
// the thread to sleep, and the one that lets it go then wakes it with a
// system call, tens of microseconds each on this machine.
class SpinLock {
public:
    void lock()
    {
        for (int n = 1; !try_lock(); ++n) {
            while (held_.load(std::memory_order_relaxed)) {
                if (n++ % 256 == 0)
                    std::this_thread::yield();  // the holder may be waiting for this core
                else if constexpr (ZIRVANE_HAS_SPIN_PAUSE)
                    ZIRVANE_SPIN_PAUSE();
            }
        }
    }
    bool try_lock() { return !held_.exchange(true, std::memory_order_acquire); }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

// The cores this process may run on: the calling thread's affinity mask where
// the system has one (taskset, a container's cpuset), else every core the
// system reports; at least 1. Asked afresh each time, so a mask changed while
// the process runs counts from the next operation on.
int AllowedCores();

// Bounds, for the whole process, how many threads work beside the calling
// one: at most n (0: everything runs on the calling thread), or, for a
// negative n, no bound beyond the cores (the default).
void SetWorkerLimit(int n);
// The bound SetWorkerLimit set, negative for none.
int WorkerLimit();

// The most threads that work beside the calling one: past eight threads in
// all, the rows of a layer are too few to share out further.
inline constexpr int kMostWorkers = 7;

// The threads an operation or a replay may use beside the calling one: the
// allowed cores less the calling one, at most kMostWorkers, within the limit,
// and none under CallingThreadOnly.
int WorkerCount();

// The calling thread's number in the pool: a worker's own (1 up), 0 for any
// thread the pool did not start.
int WorkerNumber();

// While one lives, operations started on this thread use no workers: for a
// batch that already runs one texture on each core.
class CallingThreadOnly {
public:
    CallingThreadOnly();
    ~CallingThreadOnly();
    CallingThreadOnly(const CallingThreadOnly&) = delete;
    CallingThreadOnly& operator=(const CallingThreadOnly&) = delete;

    static bool Active();

private:
    bool saved_;
};

// The worker threads, started when an operation first asks for them and kept
// for the rest of the process: starting a thread costs as much as a light
// operation.
class WorkerPool {
public:
    static WorkerPool& Instance();

    // Held by the operation or replay that has the workers. One that finds it
    // held (an engine on another thread has them) works on its own thread.
    std::mutex busy;

    // For the holder of `busy`: runs task(0) on the calling thread and
    // task(k) on each of workers 1..n, starting those not started yet, that
    // comes for it before task(0) returns, and returns how many came once
    // they are done. task(0) must get the work done on its own if need be:
    // a worker put off by the system (other programs on its core) is not
    // waited for. n is `workers`, or fewer when the system gives no more
    // threads.
    int Run(int workers, const std::function<void(int)>& task);

    // How many workers have been started.
    int Started();

private:
    WorkerPool() = default;
    ~WorkerPool();
    void Work(int worker);

    // A worker out of work, and the caller waiting for the workers, stay
    // awake for a while (kStayAwake) before they sleep.
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* task_ = nullptr;
    std::atomic<unsigned> generation_{0};
    int taking_ = 0;            // workers 1..taking_ may run the current task
    bool open_ = false;         // until task(0) returns
    int came_ = 0;              // of those, the ones that took it
    std::atomic<int> left_{0};  // and of those, the ones done
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

}  // namespace zirvane
