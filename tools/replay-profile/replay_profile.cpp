// zirvane-replay-profile FILE [ROUNDS]: times a texture file's records one by
// one, as its load runs them, and prints where the replay's time goes.
// Each record is timed on the calling thread alone and again with its rows
// shared out over the threads the process may use (taskset sets how many),
// the median of ROUNDS replays (15 by default) each. Printed: every record
// with its layers and both times, then one line per operation (records,
// milliseconds, whether its rows were shared, what sharing gained), then the
// longest chain of records each waiting for the one before it, by the rule of
// the threaded replay: the time no running of records at once can go below.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/guards.h"
#include "engine/core/record_walk.h"
#include "engine/core/row_bands.h"
#include "engine/core/texture_header.h"
#include "engine/core/workers.h"
#include "engine/formats/file_io.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"

namespace {

using namespace zirvane;
using Clock = std::chrono::steady_clock;

struct Entry {
    FilterRecord record{};
    std::vector<std::uint8_t> picture;
    const OperationRow* row = nullptr;
    LayersUsed layers;
    std::vector<double> alone, shared;  // milliseconds, one per round
    bool banded = false;
};

// Hands every band the operations share (heavy or light) to the worker pool,
// as a replay's idle threads would take them, and notes that it was asked.
class PoolSharer final : public BandSharer {
public:
    bool asked = false;
    void ShareBands(int count, const std::function<void(int first, int end)>& work) override
    {
        asked = true;
        const int workers = WorkerCount();
        if (workers == 0) {
            work(0, count);
            return;
        }
        BandJob job(count, workers + 1, work);
        WorkerPool::Instance().Run(workers, [&job](int) {
            while (job.RunNext()) {
            }
        });
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One replay of every record from blank layers, timing each.
void TimeRound(Engine& e, std::vector<Entry>& entries, bool shared)
{
    {
        const DrawingOff off(e);
        for (int layer = 0; layer < kLayerCount; ++layer)
            BlankLayer(e, layer);
    }
    e.FilterCount = e.FilterListLength = e.PictureCount = 0;
    const DrawingOff off(e);
    const RecordingGuard recording(e, true);
    for (Entry& entry : entries) {
        if (!entry.row)
            continue;
        PoolSharer sharer;
        const Clock::time_point start = Clock::now();
        if (shared) {
            const SharingBandsWith sharing(sharer);
            entry.row->run(e, entry.record, entry.picture.empty() ? nullptr : entry.picture.data());
        } else {
            const CallingThreadOnly alone;
            entry.row->run(e, entry.record, entry.picture.empty() ? nullptr : entry.picture.data());
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        (shared ? entry.shared : entry.alone).push_back(ms);
        entry.banded |= sharer.asked;
    }
}

std::string LayerNames(std::uint8_t bits)
{
    std::string s;
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (bits & (1u << layer))
            s += char('0' + layer);
    return s.empty() ? "-" : s;
}

// The longest chain of records that must run one after another: a record
// waits for the last earlier writer of each layer it uses, and for every
// earlier reader of a layer it writes since that writer.
double LongestChain(const std::vector<Entry>& entries, const std::vector<double>& cost)
{
    std::vector<double> finish(entries.size(), 0);
    std::array<int, kLayerCount> lastWriter;
    lastWriter.fill(-1);
    std::array<std::vector<int>, kLayerCount> readers;
    double longest = 0;
    for (std::size_t s = 0; s < entries.size(); ++s) {
        if (!entries[s].row)
            continue;
        double start = 0;
        const LayersUsed used = entries[s].layers;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const auto bit = std::uint8_t(1u << layer);
            if ((used.reads | used.writes) & bit && lastWriter[layer] >= 0)
                start = std::max(start, finish[std::size_t(lastWriter[layer])]);
            if (used.writes & bit) {
                for (const int reader : readers[layer])
                    start = std::max(start, finish[std::size_t(reader)]);
                readers[layer].clear();
                lastWriter[layer] = int(s);
            } else if (used.reads & bit) {
                readers[layer].push_back(int(s));
            }
        }
        finish[s] = start + cost[s];
        longest = std::max(longest, finish[s]);
    }
    return longest;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zirvane-replay-profile FILE [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    std::vector<std::uint8_t> file;
    if (!ReadWholeFile(argv[1], file, 1 << 20) || !CheckTextureBytes(file).ok) {
        std::fprintf(stderr, "%s does not load\n", argv[1]);
        return 1;
    }
    const auto [count, body] = *ReadTextureHeader(file);
    std::vector<Entry> entries;
    RecordWalk walk(body);
    for (int i = 0; i < count && walk.Next(); ++i) {
        Entry& entry = entries.emplace_back();
        entry.record = walk.record();
        if (walk.picture())
            entry.picture.assign(walk.picture(), walk.picture() + kPictureBytes);
        entry.row = RunnableRow(entry.record);
        if (entry.row)
            entry.layers = LayersOf(*entry.row, entry.record);
    }

    Engine e;
    for (int r = 0; r < rounds; ++r) {
        TimeRound(e, entries, false);
        TimeRound(e, entries, true);
    }

    std::printf("%d allowed cores, %d rounds, medians in ms\n\n", AllowedCores(), rounds);
    std::printf("| record | operation | bytes | reads | writes | alone | shared | banded |\n|---:|---|---|---|---|---:|---:|---|\n");
    std::vector<double> alone(entries.size()), shared(entries.size());
    struct Total {
        int count = 0;
        double alone = 0, shared = 0;
        bool banded = false;
    };
    std::map<std::string, Total> totals;
    double sumAlone = 0, sumShared = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (!entry.row)
            continue;
        alone[i] = Median(entry.alone);
        shared[i] = Median(entry.shared);
        sumAlone += alone[i];
        sumShared += shared[i];
        Total& t = totals[entry.row->name];
        ++t.count;
        t.alone += alone[i];
        t.shared += shared[i];
        t.banded |= entry.banded;
        std::printf("| %zu | %s | %d %d %d %d %d %d %d %d | %s | %s | %.4f | %.4f | %s |\n", i + 1, entry.row->name,
                    entry.record[1], entry.record[2], entry.record[3], entry.record[4], entry.record[5],
                    entry.record[6], entry.record[7], entry.record[8], LayerNames(entry.layers.reads).c_str(),
                    LayerNames(entry.layers.writes).c_str(), alone[i], shared[i], entry.banded ? "yes" : "no");
    }
    std::vector<std::pair<std::string, Total>> byCost(totals.begin(), totals.end());
    std::sort(byCost.begin(), byCost.end(), [](const auto& a, const auto& b) { return a.second.alone > b.second.alone; });
    std::printf("\n| operation | records | alone, ms | of all | banded | shared, ms | gain |\n|---|---:|---:|---:|---|---:|---:|\n");
    for (const auto& [name, t] : byCost)
        std::printf("| %s | %d | %.3f | %.1f %% | %s | %.3f | %.2f x |\n", name.c_str(), t.count, t.alone,
                    100 * t.alone / sumAlone, t.banded ? "yes" : "no", t.shared, t.alone / t.shared);
    std::printf("| all | %zu | %.3f | 100 %% | | %.3f | %.2f x |\n", entries.size(), sumAlone, sumShared,
                sumAlone / sumShared);
    const double chainAlone = LongestChain(entries, alone), chainShared = LongestChain(entries, shared);
    std::printf("\nlongest chain: %.3f ms alone (%.1f %% of all), %.3f ms shared\n", chainAlone,
                100 * chainAlone / sumAlone, chainShared);
    return 0;
}
