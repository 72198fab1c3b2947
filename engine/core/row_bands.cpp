#include "engine/core/row_bands.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zirvane {
namespace {

// Starting a thread costs as much as a light operation, so the workers are
// started once and wait for bands between operations.
class BandWorkers {
public:
    static BandWorkers& Instance()
    {
        static BandWorkers workers;
        return workers;
    }

    unsigned count() const { return unsigned(threads_.size()); }

    // Held by the operation that has the workers.
    std::mutex busy;

    // Runs task(b) for b = 1..count() on the workers and task(0) on the
    // calling thread; returns when all are done.
    void run(const std::function<void(unsigned)>& task)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            task_ = &task;
            remaining_ = count();
            ++generation_;
        }
        wake_.notify_all();
        task(0);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return remaining_ == 0; });
    }

private:
    static constexpr unsigned kMaxThreads = 8;  // with the calling thread

    BandWorkers()
    {
        const unsigned wanted = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads) - 1;
        for (unsigned i = 1; i <= wanted; ++i) {
            try {
                threads_.emplace_back([this, i] { work(i); });
            } catch (const std::system_error&) {
                break;  // fewer workers, the same bands
            }
        }
    }

    ~BandWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    void work(unsigned band)
    {
        unsigned seen = 0;
        for (;;) {
            const std::function<void(unsigned)>* task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_)
                    return;
                seen = generation_;
                task = task_;
            }
            (*task)(band);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--remaining_ == 0)
                done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(unsigned)>* task_ = nullptr;
    unsigned generation_ = 0, remaining_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

void ForBands(int count, const std::function<void(int first, int end)>& work)
{
    BandWorkers& workers = BandWorkers::Instance();
    std::unique_lock<std::mutex> busy(workers.busy, std::try_to_lock);
    const unsigned bands = busy.owns_lock() ? workers.count() + 1 : 1;
    if (bands == 1) {
        work(0, count);
        return;
    }
    auto edge = [bands, count](unsigned b) { return int(std::int64_t(count) * b / bands); };
    workers.run([&](unsigned b) { work(edge(b), edge(b + 1)); });
}

}  // namespace zirvane
