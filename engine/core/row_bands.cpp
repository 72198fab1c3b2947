#include "engine/core/row_bands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/workers.h"

namespace zirvane {
namespace {

thread_local BandSharer* tBandSharer = nullptr;
// OnlyRows's window, empty when there is none.
thread_local int tOnlyFirst = 0, tOnlyEnd = 0;

// Runs work in OnlyRows's window, if there is one on this thread.
bool InOnlyRows(int count, const std::function<void(int first, int end)>& work)
{
    if (tOnlyEnd == 0)
        return false;
    if (count != kSide)
        std::abort();  // not the rows of a layer: the operation's rows do not stand alone
    work(tOnlyFirst, tOnlyEnd);
    return true;
}

}  // namespace

BandJob::BandJob(int count, int threads, const std::function<void(int first, int end)>& work)
    : count_(count),
      bands_(std::min(count, threads * kBandsPerThread)),
      homes_(std::clamp(std::min(threads, bands_), 1, kMostThreads)),
      work_(work)
{
    for (int h = 0; h < homes_; ++h) {
        home_[std::size_t(h)].next.store(bands_ * h / homes_, std::memory_order_relaxed);
        home_[std::size_t(h)].end = bands_ * (h + 1) / homes_;
    }
}

int BandJob::Claim()
{
    const int own = WorkerNumber() % homes_;
    for (int h = own, tried = 0; tried < homes_; h = h + 1 == homes_ ? 0 : h + 1, ++tried) {
        Home& home = home_[std::size_t(h)];
        if (home.next.load(std::memory_order_relaxed) >= home.end)
            continue;
        const int band = home.next.fetch_add(1, std::memory_order_relaxed);
        if (band < home.end)
            return band;
    }
    return -1;
}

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

OnlyRows::OnlyRows(int firstRow, int endRow) : savedFirst_(tOnlyFirst), savedEnd_(tOnlyEnd)
{
    tOnlyFirst = firstRow;
    tOnlyEnd = endRow;
}

OnlyRows::~OnlyRows()
{
    tOnlyFirst = savedFirst_;
    tOnlyEnd = savedEnd_;
}

void ForOwnRows(const std::function<void(int firstRow, int endRow)>& work)
{
    if (!InOnlyRows(kSide, work))
        work(0, kSide);
}

void ForLightRowBands(const std::function<void(int firstRow, int endRow)>& work) { ForLightBands(kSide, work); }

void ForLightBands(int count, const std::function<void(int first, int end)>& work)
{
    if (InOnlyRows(count, work))
        return;
    if (tBandSharer)
        tBandSharer->ShareBands(count, work);
    else
        work(0, count);
}

bool LightRowBandsShared() { return tBandSharer != nullptr && tOnlyEnd == 0; }

void CopyLayerInRowBands(const Layer& from, Layer& to)
{
    ForLightRowBands([&](int firstRow, int endRow) {
        std::copy(from.begin() + firstRow * kSide, from.begin() + endRow * kSide, to.begin() + firstRow * kSide);
    });
}

void ForBands(int count, const std::function<void(int first, int end)>& work)
{
    if (InOnlyRows(count, work))
        return;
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
    BandJob job(count, workers + 1, work);
    pool.Run(workers, [&job](int) {
        while (job.RunNext()) {
        }
    });
}

}  // namespace zirvane
