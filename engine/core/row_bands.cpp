#include "engine/core/row_bands.h"

#include <cstdint>

#include "engine/core/workers.h"

namespace zirvane {
namespace {

thread_local BandSharer* tBandSharer = nullptr;

}  // namespace

bool BandJob::RunNext()
{
    const int band = next_.fetch_add(1, std::memory_order_relaxed);
    if (band >= bands_)
        return false;
    auto edge = [this](int b) { return int(std::int64_t(count_) * b / bands_); };
    work_(edge(band), edge(band + 1));
    finished_.fetch_add(1, std::memory_order_release);
    return true;
}

SharingBandsWith::SharingBandsWith(BandSharer& sharer) : saved_(tBandSharer) { tBandSharer = &sharer; }

SharingBandsWith::~SharingBandsWith() { tBandSharer = saved_; }

void ForBands(int count, const std::function<void(int first, int end)>& work)
{
    if (tBandSharer) {
        tBandSharer->ShareBands(count, work);
        return;
    }
    const int workers = WorkerCount();
    WorkerPool& pool = WorkerPool::Instance();
    std::unique_lock<std::mutex> busy(pool.busy, std::defer_lock);
    if (workers == 0 || !busy.try_lock()) {
        work(0, count);
        return;
    }
    // One band a thread; a thread the system did not give leaves its band to the others.
    BandJob job(count, workers + 1, work);
    pool.Run(workers, [&job](int) {
        while (job.RunNext()) {
        }
    });
}

}  // namespace zirvane
