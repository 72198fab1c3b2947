#include "engine/core/row_bands.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/workers.h"

namespace zirvane {
namespace {

thread_local BandSharer* tBandSharer = nullptr;

}  // namespace

void BandJob::Run(int band)
{
    auto edge = [this](int b) { return int(std::int64_t(count_) * b / bands_); };
    work_(edge(band), edge(band + 1));
}

bool BandJob::RunNext()
{
    const int band = Claim();
    if (band < 0)
        return false;
    Run(band);
    Done();
    return true;
}

SharingBandsWith::SharingBandsWith(BandSharer& sharer) : saved_(tBandSharer) { tBandSharer = &sharer; }

SharingBandsWith::~SharingBandsWith() { tBandSharer = saved_; }

void ForLightRowBands(const std::function<void(int firstRow, int endRow)>& work)
{
    if (tBandSharer)
        tBandSharer->ShareBands(kSide, work);
    else
        work(0, kSide);
}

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
    // A thread the system did not give, or one that starts late, leaves its bands to the others.
    BandJob job(count, std::min(count, (workers + 1) * kBandsPerThread), work);
    pool.Run(workers, [&job](int) {
        while (job.RunNext()) {
        }
    });
}

}  // namespace zirvane
