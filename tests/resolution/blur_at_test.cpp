// Blur and direction blur at side N: the kernels against their plain
// definitions, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "definitions/resolution.h"
#include "distort/distort.h"
#include "distort/distort_at.h"
#include "engine/core/workers.h"
#include "engine/replay/dispatch.h"
#include "support/layers.h"
#include "support/random_records.h"
#include "tools/resolution/reference_render.h"

namespace zirvane {
namespace {

// Layer 0 unrelated bytes (each pass floors often), layer 1 smooth waves
// with sharp steps (long spreads, and edges the boxes must carry across the
// wrap), layers 2 and 3 directions: smooth turns and unrelated bytes.
LayersAt VariedLayers(int side, std::uint32_t seed)
{
    LayersAt t(side);
    const double turn = 6.283185307179586 / side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::size_t i = std::size_t(y) * side + x;
            std::uint32_t h = (std::uint32_t(i) + seed) * 2654435761u;
            h ^= h >> 15;
            h *= 2246822519u;
            h ^= h >> 13;
            t.pixels(0)[i] = h & 0xFFFFFF;
            auto wave = [&](double a, double b) { return std::uint32_t(127.5 + 127.5 * std::sin(a * x * turn + b * y * turn)); };
            const std::uint32_t step = ((x / 37 + y / 53) % 3 == 0) ? 200 : 0;
            t.pixels(1)[i] = std::min(wave(3, 1) + step, 255u) << 16 | wave(1, 5) << 8 | (step ? 255 - wave(2, 2) : wave(2, 2));
            t.pixels(2)[i] = wave(1, 2) << 16 | wave(2, 1) << 8 | wave(0, 3);
            t.pixels(3)[i] = (h >> 8) & 0xFFFFFF;
        }
    return t;
}

::testing::AssertionResult SameLayers(const LayersAt& kernel, const LayersAt& definition)
{
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const auto* a = kernel.pixels(layer);
        const auto* b = definition.pixels(layer);
        const auto [p, q] = std::mismatch(a, a + kernel.count(), b);
        if (p != a + kernel.count()) {
            const std::size_t i = std::size_t(p - a);
            return ::testing::AssertionFailure() << "layer " << layer << " pixel (" << i % kernel.side << ", "
                                                 << i / kernel.side << "): " << std::hex << *p << " for " << *q;
        }
    }
    return ::testing::AssertionSuccess();
}

// Passes from 1 to 255 at 512, fewer at 1024 and 2048 (each side takes its
// texels along the rows its own way, and one pass at 2048 runs in one
// sweep): the floors of one pass and of many, texels sharpened past 0 and
// 255 on the unrelated bytes.
TEST(BlurLayerAt, EqualsItsDefinition)
{
    struct Case {
        int side, layer, passes;
    };
    const Case cases[] = {{512, 0, 1},   {512, 1, 1},   {512, 0, 2},   {512, 1, 3},   {512, 0, 4},
                          {512, 1, 5},   {512, 0, 7},   {512, 1, 12},  {512, 0, 31},  {512, 1, 64},
                          {512, 0, 100}, {512, 1, 128}, {512, 0, 199}, {512, 1, 254}, {512, 0, 255},
                          {1024, 0, 1},  {1024, 1, 6},  {1024, 1, 255}, {2048, 0, 1},  {2048, 1, 1},
                          {2048, 0, 2},  {2048, 1, 30}};
    for (const Case c : cases) {
        LayersAt kernel = VariedLayers(c.side, std::uint32_t(c.passes));
        LayersAt definition = kernel;
        BlurLayerAt(kernel, c.layer, c.passes);
        BlurAt(definition, c.layer, c.passes);
        EXPECT_TRUE(SameLayers(kernel, definition)) << "side " << c.side << " passes " << c.passes;
    }
}

// Directions smooth and unrelated, from each channel, distances 1 to 255,
// and the target as its own data layer (read as it was before the pass).
TEST(DirectionBlurLayerAt, EqualsItsDefinition)
{
    struct Case {
        int side, layer, dataLayer, dataChannel, distance;
    };
    const Case cases[] = {{512, 0, 2, 0, 1},    {512, 1, 2, 1, 2},   {512, 0, 3, 2, 3},  {512, 1, 2, 2, 10},
                          {512, 0, 3, 0, 50},   {512, 1, 1, 0, 17},  {512, 0, 0, 1, 33}, {512, 1, 2, 0, 128},
                          {512, 0, 3, 1, 255},  {1024, 1, 2, 0, 10}, {1024, 0, 3, 2, 255}};
    for (const Case c : cases) {
        LayersAt kernel = VariedLayers(c.side, std::uint32_t(c.distance));
        LayersAt definition = kernel;
        DirectionBlurLayerAt(kernel, c.layer, c.dataLayer, c.dataChannel, c.distance);
        DirectionBlurAt(definition, c.layer, c.dataLayer, c.dataChannel, c.distance);
        EXPECT_TRUE(SameLayers(kernel, definition))
            << "side " << c.side << " data " << c.dataLayer << "." << c.dataChannel << " distance " << c.distance;
    }
}

// At 256 both are the operations themselves; a count of 0, which only a file
// holds, leaves every layer as it was.
TEST(BlurLayerAt, At256AndAtZeroCount)
{
    Engine e;
    for (int layer = 0; layer < kLayerCount; ++layer)
        testing::FillMixed(e, layer, 41u + std::uint32_t(layer));
    e.RecordingEnabled = false;
    LayersAt t(kSide);
    for (int layer = 0; layer < kLayerCount; ++layer)
        std::copy(e.pixels(layer).begin(), e.pixels(layer).end(), t.pixels(layer));
    BlurLayer(e, 1, 9);
    BlurLayerAt(t, 1, 9);
    DirectionBlur(e, 0, 2, 1, 20);
    DirectionBlurLayerAt(t, 0, 2, 1, 20);
    for (int layer = 0; layer < kLayerCount; ++layer)
        EXPECT_TRUE(std::equal(e.pixels(layer).begin(), e.pixels(layer).end(), t.pixels(layer))) << layer;

    const LayersAt before = VariedLayers(512, 5);
    LayersAt after = before;
    BlurLayerAt(after, 0, 0);
    DirectionBlurLayerAt(after, 1, 2, 0, 0);
    EXPECT_TRUE(SameLayers(after, before));
}

// The bands of rows and of places go to the worker threads: the pixels are
// those of one thread, for one pass in one sweep too, whose bands read rows
// their neighbours write.
TEST(BlurLayerAt, SameOnOneThreadAndOnSeveral)
{
    struct Case {
        int side, passes;
    };
    for (const Case c : {Case{1024, 40}, Case{2048, 1}}) {
        const LayersAt start = VariedLayers(c.side, 77);
        LayersAt shared = start, alone = start;
        BlurLayerAt(shared, 0, c.passes);
        DirectionBlurLayerAt(shared, 1, 3, 0, 25);
        {
            const CallingThreadOnly oneThread;
            BlurLayerAt(alone, 0, c.passes);
            DirectionBlurLayerAt(alone, 1, 3, 0, 25);
        }
        EXPECT_TRUE(SameLayers(shared, alone)) << "side " << c.side << " passes " << c.passes;
    }
}

// The dispatch rows at N decode their records as the reference renderer
// does: random records of each row, any byte where the record holds a value.
TEST(BlurLayerAt, DispatchRowsRunTheKernelsAtN)
{
    testing::RandomRecords random(2231);
    for (const Opcode opcode : {Opcode::Blur, Opcode::DirectionBlur}) {
        const OperationRow& row = OperationFor(opcode);
        ASSERT_TRUE(row.runAt) << row.name;
        for (int trial = 0; trial < 3; ++trial) {
            const FilterRecord record = random.HeaderOf(random.runnableRecordOf(row));
            LayersAt kernel = VariedLayers(512, std::uint32_t(trial));
            LayersAt reference = kernel;
            row.runAt(kernel, record, nullptr);
            RunRecordAt(reference, record, nullptr);
            EXPECT_TRUE(SameLayers(kernel, reference)) << row.name << " " << ::testing::PrintToString(record);
        }
    }
}

}  // namespace
}  // namespace zirvane
