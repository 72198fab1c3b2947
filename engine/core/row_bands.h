// Work on the rows of a layer shared out over a few threads, for the heavy
// operations whose rows do not depend on each other. Every row comes out as
// it would on one thread (Determinism in docs/ARCHITECTURE.md).
#pragma once

#include <array>
#include <atomic>
#include <functional>

#include "engine/core/engine.h"

namespace zirvane {

// Calls work(first, end) for bands of consecutive indices that cover
// 0..count-1 once each and returns when all are done. The calling thread
// takes bands, and so do the workers (engine/core/workers.h), woken for them,
// or, inside a replay that runs records on several threads, those of its
// threads that have nothing else to do. Where there are no workers, while
// another operation has them (an engine on another thread), or under
// CallingThreadOnly, the calling thread does every band itself.
void ForBands(int count, const std::function<void(int first, int end)>& work);

// The rows of a layer: work(firstRow, endRow).
inline void ForRowBands(const std::function<void(int firstRow, int endRow)>& work) { ForBands(kSide, work); }

// For rows too light to wake the workers for (waking them costs about as much
// as the rows save): shared only with threads that are awake anyway, those of
// a replay that runs records on several threads; else all on the calling
// thread.
void ForLightRowBands(const std::function<void(int firstRow, int endRow)>& work);
// The same for indices 0..count-1.
void ForLightBands(int count, const std::function<void(int first, int end)>& work);

// Whether ForLightRowBands on this thread shares its rows (inside a replay
// that runs records on several threads): an operation whose rows cost little
// may then take a way that shares more of them out.
bool LightRowBandsShared();

// For rows too light to share one record at a time: all on the calling
// thread, or, inside OnlyRows, that window's rows alone.
void ForOwnRows(const std::function<void(int firstRow, int endRow)>& work);

// While one lives, every ForBands, ForLightBands and ForOwnRows over the rows
// of a layer on this thread runs work(firstRow, endRow) for these rows alone,
// on this thread: for a run of records whose rows each depend only on the
// same rows of their layers (OperationRow::rowsAlone), which threads then
// run row band by row band, each band through every record of the run. Any
// other count of bands there is a fault of the operation's row in the
// dispatch table, and ends the process.
class OnlyRows {
public:
    OnlyRows(int firstRow, int endRow);
    ~OnlyRows();
    OnlyRows(const OnlyRows&) = delete;
    OnlyRows& operator=(const OnlyRows&) = delete;

private:
    int savedFirst_, savedEnd_;
};

// Copies a layer, its rows shared as ForLightRowBands shares them: for the
// result an operation worked out in rows shared over threads, whose rows lie
// in those threads' caches.
void CopyLayerInRowBands(const Layer& from, Layer& to);

// Bands for each thread: a thread that comes late (busy with other work, or
// put off by the system) leaves only a few rows for the others to wait on.
inline constexpr int kBandsPerThread = 4;

// The bands of one ForBands call, each claimed by one of the threads that run
// it. Each thread has bands of its own, the same rows in every job shared by
// as many threads, which it takes first: consecutive operations on a layer
// then find most of their rows in the caches of the thread that wrote them
// (fetching a layer from another core's cache here costs about as much as a
// light operation on it). A thread with none of its own left takes those of
// the others.
class BandJob {
public:
    BandJob(int count, int threads, const std::function<void(int first, int end)>& work);
    // The next band for this thread, or -1 when every band is claimed.
    int Claim();
    // Runs a claimed band. The job lasts at least until every claimed band
    // is Done, so a thread that claims the next band before it calls Done
    // for this one may go on without asking whoever holds the job.
    void Run(int band);
    void Done() { finished_.fetch_add(1, std::memory_order_acq_rel); }
    // Runs bands from `band` on until none is left to claim.
    void RunFrom(int band)
    {
        while (band >= 0) {
            Run(band);
            const int next = Claim();
            Done();
            band = next;
        }
    }
    // Claims the next band and runs it; false when every band is claimed.
    bool RunNext();
    // Whether every band has run.
    bool Finished() const { return finished_.load(std::memory_order_acquire) == bands_; }

private:
    static constexpr int kMostThreads = 8;
    // The bands [first, end) of one thread, claimed in order.
    struct alignas(64) Home {
        std::atomic<int> next{0};
        int end = 0;
    };
    const int count_, bands_, homes_;
    const std::function<void(int, int)>& work_;
    std::array<Home, kMostThreads> home_;
    std::atomic<int> finished_{0};
};

// Threads that already run shared work (a replay's records) and take bands
// when they have nothing else to do. ShareBands returns once every band ran.
class BandSharer {
public:
    virtual void ShareBands(int count, const std::function<void(int first, int end)>& work) = 0;

protected:
    ~BandSharer() = default;
};

// While one lives, ForBands on this thread hands its bands to `sharer`.
class SharingBandsWith {
public:
    explicit SharingBandsWith(BandSharer& sharer);
    ~SharingBandsWith();
    SharingBandsWith(const SharingBandsWith&) = delete;
    SharingBandsWith& operator=(const SharingBandsWith&) = delete;

private:
    BandSharer* saved_;
};

}  // namespace zirvane
