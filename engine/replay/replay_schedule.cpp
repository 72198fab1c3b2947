#include "engine/replay/replay_schedule.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/record_walk.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"
#include "engine/core/workers.h"
#include "engine/replay/dispatch.h"

namespace zirvane {
namespace {

// How far past the next record to append a record may run: bounds the layer
// copies kept for the listener, two for each record at most.
constexpr int kAhead = 32;

// What an operation on a worker's engine tells its outlets, to be told to the
// replayed engine's in order.
struct OutletCall {
    enum class Kind : std::uint8_t { InnerRange, InnerPosition, CountBox } kind;
    int a = 0, b = 0;
};

// Drawing is off on a worker's engine, and operations never move the replay
// gauge or pump events, so these are all the calls one can make.
class CallLog final : public Outlets {
public:
    explicit CallLog(std::vector<OutletCall>& calls) : calls_(calls) {}
    void CountBoxChanged(int count) override { calls_.push_back({OutletCall::Kind::CountBox, count}); }
    void InnerGaugeRange(int min, int max) override { calls_.push_back({OutletCall::Kind::InnerRange, min, max}); }
    void InnerGaugePosition(int position) override { calls_.push_back({OutletCall::Kind::InnerPosition, position}); }

private:
    std::vector<OutletCall>& calls_;
};

// One record of the replay.
struct Step {
    enum class State : std::uint8_t { Waiting, Ready, Running, Done };

    int index = 0;  // in the list
    int place = 0;  // in the steps
    FilterRecord record{};
    const std::uint8_t* picture = nullptr;
    const OperationRow* row = nullptr;  // nullptr: replay skips it
    LayersUsed layers;
    std::array<int, kLayerCount> nextWriter{};  // the first later step writing each layer, or -1
    std::vector<int> followers;                  // steps that wait for this one
    int waitingFor = 0;
    State state = State::Waiting;
    // A run of records whose rows each depend only on the same rows of their
    // layers runs as one step, band by band through every record: the steps
    // up to runEnd (a place in the list of steps) are the first one's, which
    // waits for and is waited for as all of them (their layers together),
    // and they are done when it is.
    int runEnd = 0;
    bool inRun = false;

    // What the run left, taken on the calling thread in order.
    std::vector<std::uint8_t> recorded;
    std::vector<OutletCall> calls;
    std::optional<std::uint32_t> seed;                  // installed, if it was
    std::optional<std::array<std::uint32_t, 2>> colours;

    // The layers it writes as they stood before it, kept for the listener
    // while an earlier step still waits to be appended.
    std::array<std::unique_ptr<Layer>, kLayerCount> before;
    bool keepsBefore = false;
    std::atomic<bool> beforeKept{false};
};

// Waits for another thread to finish a few microseconds of work: awake at
// first, then giving its turn to others, in case that thread was put off.
template <class Done>
void WaitUntil(Done done)
{
    if (!SpinUntil(done))
        while (!done())
            std::this_thread::yield();
}

void WaitFor(const std::atomic<bool>& flag)
{
    WaitUntil([&flag] { return flag.load(std::memory_order_acquire); });
}

// Each thread's engine for the records it runs, kept with the thread.
thread_local std::unique_ptr<Engine> tWorkerEngine;

Engine& WorkerEngineFor(Engine& e)
{
    if (!tWorkerEngine)
        tWorkerEngine = Engine::WorkerFor(e);
    else
        tWorkerEngine->BorrowLayers(e);
    return *tWorkerEngine;
}

class Schedule final : public BandSharer {
public:
    Schedule(Engine& e, int first, int offset, int n, int threads);

    int size() const { return int(steps_.size()); }
    // The calling thread: runs records and bands, and takes what each record
    // left in order; returns when every record is taken.
    void Lead();
    // A worker: runs records and bands until the last record is taken.
    void Work();

    void ShareBands(int count, const std::function<void(int first, int end)>& work) override;

private:
    using Lock = std::unique_lock<SpinLock>;

    // Runs one band or record if one may run now; false when none may. The
    // lock is let go while it runs.
    bool TakeWork(Lock& lock);
    // Out of work: watches for a change awake, the lock let go, for a while;
    // true when one came (the lock is held again either way).
    bool StayAwake(Lock& lock);
    // There are `units` more pieces of work: as many sleeping workers are to
    // wake, and the calling thread when it sleeps and work is left over. The
    // wake-ups are given when the lock is let go (a thread woken while it is
    // held would only wait for it), or just before this thread sleeps.
    void Offer(int units);
    void Unlock(Lock& lock);
    void GiveWakeUps();
    // Steps that may start now.
    int Startable() const;
    // The first step that may start now, or nullptr.
    Step* NextToStart();
    void Run(Step& step);
    // Runs the record on this thread's engine; what it left is kept in the
    // step when `keep` says so.
    void RunRecord(Step& step, bool keep);
    // Runs a run's records, each thread's rows through all of them in turn.
    void RunRows(int head);
    // Takes what the next step in order left; the lock is let go meanwhile.
    void Commit(Step& step, Lock& lock);
    // Tells the engine and its outlets what the step left, as its run there would have.
    void Tell(const Step& step, const LayerSet& layers);
    std::unique_ptr<Layer> SpareLayer();

    Engine& e_;
    const int threads_;
    const bool listened_;  // appends will be heard: keep each record's layers
    std::deque<Step> steps_;

    // Waking a thread costs a system call and a switch: a worker is woken
    // only for a piece of work (a token each), the calling thread for the
    // next step to take or for work no worker is left for. The lock is held
    // for a few instructions at a time, by threads that are awake: one that
    // finds it held waits awake, where a mutex would put it to sleep.
    SpinLock mutex_;
    std::condition_variable_any workers_, lead_;
    int sleeping_ = 0, tokens_ = 0;
    bool leadSleeping_ = false, leadToken_ = false;
    int owedWorkers_ = 0;
    bool owedLead_ = false;
    // Bumped whenever work may have become possible (a band job, a step
    // ready or done): a thread out of work watches it awake for a while
    // before it sleeps, since waking a sleeping thread costs more than most
    // pieces of work here.
    std::atomic<unsigned> changes_{0};
    int committed_ = 0;         // steps taken so far, in order
    std::uint8_t pinned_ = 0;   // layers the listener is reading where they stand
    bool finished_ = false;
    std::vector<BandJob*> bandJobs_;
    std::vector<std::unique_ptr<Layer>> spare_;
};

Schedule::Schedule(Engine& e, int first, int offset, int n, int threads)
    : e_(e), threads_(threads), listened_(e.appendListener && e.RecordingEnabled)
{
    // The records are read before any runs: each one's append writes only
    // below where the next record starts, so they read the same as they
    // would one by one (engine/core/record_walk.h).
    RecordWalk walk(e.FilterList, std::size_t(offset));
    for (int i = first; i < n && walk.Next(); ++i) {
        Step& step = steps_.emplace_back();
        step.index = i;
        step.place = size() - 1;
        step.record = walk.record();
        step.picture = walk.picture();
        step.row = RunnableRow(step.record);
        if (step.row)
            step.layers = LayersOf(*step.row, step.record);
        else
            step.state = Step::State::Done;
    }
    // Runs only where no listener needs each record's layers as it left them:
    // inside a run they never stand so at any one time.
    for (int s = 0; s < size() && !listened_; ++s) {
        int end = s;
        while (end < size() && steps_[end].row && steps_[end].row->rowsAlone)
            ++end;
        if (end - s >= 2) {
            steps_[s].runEnd = end;
            for (int m = s + 1; m < end; ++m) {
                steps_[m].inRun = true;
                steps_[s].layers.reads |= steps_[m].layers.reads;
                steps_[s].layers.writes |= steps_[m].layers.writes;
            }
        }
        s = std::max(s, end - 1);
    }

    // Each step follows the last earlier writer of every layer it reads or
    // writes, and every earlier reader of a layer it writes since that writer.
    std::array<int, kLayerCount> lastWriter;
    lastWriter.fill(-1);
    std::array<std::vector<int>, kLayerCount> readers;
    for (int s = 0; s < size(); ++s) {
        Step& step = steps_[s];
        if (!step.row || step.inRun)
            continue;
        std::vector<int> leaders;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const auto bit = std::uint8_t(1u << layer);
            if ((step.layers.reads | step.layers.writes) & bit && lastWriter[layer] >= 0)
                leaders.push_back(lastWriter[layer]);
            if (step.layers.writes & bit) {
                leaders.insert(leaders.end(), readers[layer].begin(), readers[layer].end());
                readers[layer].clear();
                lastWriter[layer] = s;
            } else if (step.layers.reads & bit) {
                readers[layer].push_back(s);
            }
        }
        std::sort(leaders.begin(), leaders.end());
        leaders.erase(std::unique(leaders.begin(), leaders.end()), leaders.end());
        for (const int leader : leaders)
            steps_[leader].followers.push_back(s);
        step.waitingFor = int(leaders.size());
        step.state = leaders.empty() ? Step::State::Ready : Step::State::Waiting;
    }
    std::array<int, kLayerCount> next;
    next.fill(-1);
    for (int s = size() - 1; s >= 0; --s) {
        steps_[s].nextWriter = next;
        for (int layer = 0; layer < kLayerCount; ++layer)
            if (steps_[s].layers.writes & (1u << layer))
                next[layer] = s;
    }
}

void Schedule::Lead()
{
    Lock lock(mutex_);
    while (committed_ < size()) {
        Step& next = steps_[committed_];
        if (next.state == Step::State::Done) {
            Commit(next, lock);
        } else if (!TakeWork(lock) && !StayAwake(lock)) {
            GiveWakeUps();
            leadSleeping_ = true;
            lead_.wait(lock, [&] { return leadToken_ || steps_[committed_].state == Step::State::Done; });
            leadSleeping_ = leadToken_ = false;
        }
    }
    finished_ = true;
    changes_.fetch_add(1, std::memory_order_relaxed);
    Unlock(lock);
    workers_.notify_all();
}

void Schedule::Work()
{
    Lock lock(mutex_);
    while (!finished_) {
        if (TakeWork(lock) || StayAwake(lock))
            continue;
        GiveWakeUps();
        ++sleeping_;
        workers_.wait(lock, [this] { return tokens_ > 0 || finished_; });
        --sleeping_;
        if (tokens_ > 0)
            --tokens_;
    }
}

bool Schedule::StayAwake(Lock& lock)
{
    const unsigned seen = changes_.load(std::memory_order_relaxed);
    Unlock(lock);
    const bool changed = SpinUntil([&] { return changes_.load(std::memory_order_relaxed) != seen; });
    lock.lock();
    return changed;
}

void Schedule::Offer(int units)
{
    changes_.fetch_add(1, std::memory_order_relaxed);
    const int woken = std::min(units, sleeping_ - tokens_);
    tokens_ += woken;
    owedWorkers_ += woken;
    if (units > woken && leadSleeping_ && !leadToken_)
        leadToken_ = owedLead_ = true;
}

void Schedule::GiveWakeUps()
{
    for (; owedWorkers_ > 0; --owedWorkers_)
        workers_.notify_one();
    if (owedLead_)
        lead_.notify_one();
    owedLead_ = false;
}

void Schedule::Unlock(Lock& lock)
{
    const int workers = owedWorkers_;
    const bool lead = owedLead_;
    owedWorkers_ = 0;
    owedLead_ = false;
    lock.unlock();
    for (int n = 0; n < workers; ++n)
        workers_.notify_one();
    if (lead)
        lead_.notify_one();
}

int Schedule::Startable() const
{
    int startable = 0;
    const int end = std::min(size(), committed_ + kAhead);
    for (int s = committed_; s < end; ++s)
        startable += steps_[s].state == Step::State::Ready && !(steps_[s].layers.writes & pinned_);
    return startable;
}

bool Schedule::TakeWork(Lock& lock)
{
    // Bands first: the record they belong to holds up the ones after it.
    for (BandJob* job : bandJobs_) {
        const int band = job->Claim();
        if (band < 0)
            continue;
        Unlock(lock);
        job->RunFrom(band);
        lock.lock();
        return true;
    }
    Step* step = NextToStart();
    if (!step)
        return false;
    step->state = Step::State::Running;
    step->keepsBefore = listened_ && step != &steps_[committed_];
    if (step->keepsBefore)
        for (int layer = 0; layer < kLayerCount; ++layer)
            if (step->layers.writes & (1u << layer))
                step->before[layer] = SpareLayer();
    Unlock(lock);
    Run(*step);
    lock.lock();
    step->state = Step::State::Done;
    for (int m = step->place + 1; m < step->runEnd; ++m)
        steps_[m].state = Step::State::Done;
    changes_.fetch_add(1, std::memory_order_relaxed);
    int ready = 0;
    for (const int follower : step->followers)
        if (--steps_[follower].waitingFor == 0) {
            steps_[follower].state = Step::State::Ready;
            ++ready;
        }
    if (step == &steps_[committed_] && leadSleeping_)
        owedLead_ = true;
    Offer(ready);
    return true;
}

Step* Schedule::NextToStart()
{
    const int end = std::min(size(), committed_ + kAhead);
    for (int s = committed_; s < end; ++s) {
        Step& step = steps_[s];
        if (step.state == Step::State::Ready && !(step.layers.writes & pinned_))
            return &step;
    }
    return nullptr;
}

std::unique_ptr<Layer> Schedule::SpareLayer()
{
    if (spare_.empty())
        return std::unique_ptr<Layer>(new Layer);  // written in full before it is read
    std::unique_ptr<Layer> layer = std::move(spare_.back());
    spare_.pop_back();
    return layer;
}

void Schedule::Run(Step& step)
{
    if (step.keepsBefore) {
        for (int layer = 0; layer < kLayerCount; ++layer)
            if (step.before[layer])
                *step.before[layer] = e_.pixels(layer);
        step.beforeKept.store(true, std::memory_order_release);
    }
    if (step.runEnd > 0)
        RunRows(step.place);
    else
        RunRecord(step, true);
}

void Schedule::RunRows(int head)
{
    // One band a thread, its home rows, so that each thread runs a record's
    // own work before its rows (its tables) once.
    const int end = steps_[head].runEnd;
    ShareBands(threads_, [&](int first, int last) {
        const OnlyRows only(first * kSide / threads_, last * kSide / threads_);
        for (int s = head; s < end; ++s)
            RunRecord(steps_[s], first == 0);
    });
}

void Schedule::RunRecord(Step& step, bool keep)
{
    Engine& w = WorkerEngineFor(e_);
    w.FilterListLength = 0;
    w.FilterCount = 0;
    w.PictureCount = 0;
    w.RecordingEnabled = true;
    w.DrawingEnabled = false;
    // Values the record cannot install, so that a change shows what it did
    // install: its own seed flipped, and no 24-bit colour.
    const std::uint32_t unseeded = ~SeedOf(*step.row, step.record);
    w.GlobalSeed = unseeded;
    w.PictureColour0 = w.PictureColour1 = 0xFFFFFFFFu;
    std::vector<OutletCall> dropped;
    CallLog log(keep ? step.calls : dropped);
    w.setOutlets(&log);
    {
        const SharingBandsWith sharing(*this);
        step.row->run(w, step.record, step.picture);
    }
    w.setOutlets(nullptr);
    if (!keep)
        return;
    step.recorded.assign(w.FilterList.begin(), w.FilterList.begin() + w.FilterListLength);
    if (w.GlobalSeed != unseeded)
        step.seed = w.GlobalSeed;
    if (w.PictureColour0 != 0xFFFFFFFFu || w.PictureColour1 != 0xFFFFFFFFu)
        step.colours = {{w.PictureColour0, w.PictureColour1}};
}

void Schedule::Commit(Step& step, Lock& lock)
{
    // Each layer as this record left it: where it stands, unless the next
    // record to write it has started, which kept it as it stood before.
    LayerSet layers = e_.layers();
    if (listened_ && step.row) {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const int writer = step.nextWriter[layer];
            if (writer >= 0 && steps_[writer].state != Step::State::Waiting &&
                steps_[writer].state != Step::State::Ready) {
                WaitFor(steps_[writer].beforeKept);
                layers[layer] = steps_[writer].before[layer].get();
            } else {
                pinned_ |= std::uint8_t(1u << layer);
            }
        }
    }
    Unlock(lock);
    Tell(step, layers);
    lock.lock();
    const bool pinsGone = pinned_ != 0;
    pinned_ = 0;
    // No later append needs the next step's copies.
    if (committed_ + 1 < size()) {
        Step& next = steps_[committed_ + 1];
        if (next.keepsBefore) {
            WaitFor(next.beforeKept);
            for (std::unique_ptr<Layer>& kept : next.before)
                if (kept)
                    spare_.push_back(std::move(kept));
        }
    }
    ++committed_;
    // Steps may start that could not: those the pins held back, and the one
    // the window of steps ahead now reaches.
    const int reached = committed_ + kAhead - 1;
    if (pinsGone)
        Offer(Startable());
    else if (reached < size() && steps_[reached].state == Step::State::Ready)
        Offer(1);
}

void Schedule::Tell(const Step& step, const LayerSet& layers)
{
    Outlets& outlets = e_.outlets();
    if (step.row) {
        // The listener's work holds up the records waiting for the layers it
        // reads: its rows go to the threads with nothing else to do.
        const SharingBandsWith sharing(*this);
        // What the operation installed at its start, before any of its calls.
        if (step.seed)
            e_.GlobalSeed = *step.seed;
        if (step.colours) {
            e_.PictureColour0 = (*step.colours)[0];
            e_.PictureColour1 = (*step.colours)[1];
        }
        RecordWalk recorded(step.recorded);
        int appended = 0;
        for (const OutletCall& call : step.calls) {
            switch (call.kind) {
            case OutletCall::Kind::InnerRange:
                outlets.InnerGaugeRange(call.a, call.b);
                break;
            case OutletCall::Kind::InnerPosition:
                outlets.InnerGaugePosition(call.a);
                break;
            case OutletCall::Kind::CountBox:
                // The worker's count rose: its recorder appended a record
                // there, which this engine's recorder takes now.
                if (call.a > appended && recorded.Next()) {
                    ++appended;
                    AppendRecorded(e_,
                                   std::span<const std::uint8_t>(step.recorded).subspan(
                                       recorded.start(), std::size_t(RecordLength(recorded.record()[0]))),
                                   layers);
                } else {
                    outlets.CountBoxChanged(e_.FilterCount);
                }
                break;
            }
        }
    }
    outlets.ReplayGaugePosition(step.index);
    outlets.PumpEvents();
}

void Schedule::ShareBands(int count, const std::function<void(int first, int end)>& work)
{
    BandJob job(count, threads_, work);
    {
        Lock lock(mutex_);
        bandJobs_.push_back(&job);
        Offer(threads_ - 1);
        Unlock(lock);
    }
    job.RunFrom(job.Claim());
    // The last bands are running on other threads: short, so this thread
    // waits for them awake.
    WaitUntil([&job] { return job.Finished(); });
    const std::lock_guard<SpinLock> lock(mutex_);
    std::erase(bandJobs_, &job);
}

}  // namespace

bool ReplayOnWorkers(Engine& e, int first, int offset, int n)
{
    if (n - first < 2)
        return false;
    const int workers = WorkerCount();
    if (workers == 0)
        return false;
    WorkerPool& pool = WorkerPool::Instance();
    std::unique_lock<std::mutex> busy(pool.busy, std::try_to_lock);
    if (!busy.owns_lock())
        return false;
    Schedule schedule(e, first, offset, n, workers + 1);
    if (schedule.size() < 2)
        return false;
    e.outlets().ReplayGaugeRange(0, n - 1);
    if (first > 0)
        e.outlets().ReplayGaugePosition(first - 1);
    pool.Run(workers, [&schedule](int worker) {
        if (worker == 0)
            schedule.Lead();
        else
            schedule.Work();
    });
    return true;
}

}  // namespace zirvane
