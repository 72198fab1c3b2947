// The threads beside the calling one: how many there are, when they start,
// and that no pixel depends on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "distort/distort.h"
#include "engine/core/row_bands.h"
#include "engine/core/workers.h"
#include "generators/generators.h"
#include "layerops/layerops.h"
#include "support/layers.h"
#include "support/workers.h"

namespace zirvane {
namespace {

using testing::kWorkerSettings;
using testing::WorkerLimitFor;

TEST(Workers, TheCountFollowsTheLimitAndCallingThreadOnly)
{
    const int cores = AllowedCores();
    ASSERT_GE(cores, 1);
    const int most = std::min(cores - 1, kMostWorkers);
    struct Case { int limit, workers; };
    const Case cases[] = {{-1, most}, {0, 0}, {1, std::min(1, most)}, {3, std::min(3, most)}, {100, most}};
    for (const Case& c : cases) {
        const WorkerLimitFor limit(c.limit);
        EXPECT_EQ(WorkerLimit(), c.limit < 0 ? -1 : c.limit);
        EXPECT_EQ(WorkerCount(), c.workers) << "limit " << c.limit;
        const CallingThreadOnly alone;
        EXPECT_EQ(WorkerCount(), 0) << "limit " << c.limit;
    }
    EXPECT_EQ(WorkerCount(), most) << "the limit and the guard are put back";
}

#if defined(__linux__)
// The affinity mask is the calling thread's, which the threads it starts inherit.
TEST(Workers, TheCountFollowsTheCoresTheProcessMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(AllowedCores(), CPU_COUNT(&all));
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 3; ++cpu)
        if (CPU_ISSET(cpu, &all))
            cpus.push_back(cpu);
    cpu_set_t some;
    CPU_ZERO(&some);
    for (std::size_t n = 0; n < cpus.size(); ++n) {
        CPU_SET(cpus[n], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(AllowedCores(), int(n) + 1);
        EXPECT_EQ(WorkerCount(), int(n));
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}
#endif

TEST(Workers, NoneStartsForWorkThatDoesNotShareItsRows)
{
    const int started = WorkerPool::Instance().Started();
    Engine e;
    GeneratePlasma(e, 0, 0, 3, 2, 17, 40);
    GenerateSubplasma(e, 1, 1, 32, 0x12, 0x34, 0x56, 0x78);
    MixLayers(e, 0, 1, 100);
    {
        // With no workers allowed, not even the operations that share their rows start one.
        const WorkerLimitFor none(0);
        TwirlLayer(e, 0, 160);
        DirectionBlur(e, 1, 0, 0, 10);
    }
    EXPECT_EQ(WorkerPool::Instance().Started(), started);
}

TEST(Workers, EveryBandRunsOnceWhateverTheThreads)
{
    for (const int workers : kWorkerSettings) {
        const WorkerLimitFor limit(workers);
        for (const int count : {1, 5, 256, 1000}) {
            std::vector<int> runs(count);
            ForBands(count, [&](int first, int end) {
                for (int i = first; i < end; ++i)
                    ++runs[i];
            });
            EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](int n) { return n == 1; }))
                << count << " on " << workers << " workers";
        }
    }
}

// Twirl and direction blur share their rows out; the pixels are those of one thread.
TEST(Workers, ThePixelsOfTheOperationsThatShareRowsDoNotDependOnTheThreads)
{
    std::vector<Layer> results;
    for (const int workers : kWorkerSettings) {
        const WorkerLimitFor limit(workers);
        Engine e;
        testing::FillLayer(e, 0, 12345);
        testing::FillMixed(e, 1, 777);
        TwirlLayer(e, 0, 40);
        DirectionBlur(e, 0, 1, 2, 50);
        TwirlLayer(e, 1, 230);
        DirectionBlur(e, 1, 0, 0, 10);
        results.push_back(e.pixels(0));
        results.push_back(e.pixels(1));
    }
    for (std::size_t n = 2; n < results.size(); ++n)
        EXPECT_TRUE(results[n] == results[n % 2]) << "worker setting " << kWorkerSettings[n / 2] << ", layer " << n % 2;
}

}  // namespace
}  // namespace zirvane
