// The rules at side 256 are today's arithmetic: every definition at s = 1
// gives the engine's pixels.
#include <gtest/gtest.h>

#include "definitions/resolution.h"
#include "engine/replay/dispatch.h"
#include "support/layers.h"
#include "support/random_records.h"
#include "tools/resolution/reference_render.h"

namespace zirvane {
namespace {

using testing::FillAll;
using testing::FillMixed;
using testing::RandomRecords;

// The four layers of an engine as layers at 256.
LayersAt LayersOf(const Engine& e)
{
    LayersAt t(kSide);
    for (int layer = 0; layer < kLayerCount; ++layer)
        std::copy(e.pixels(layer).begin(), e.pixels(layer).end(), t.pixels(layer));
    return t;
}

TEST(ResolutionRules, EveryDispatchRowRendersAtAnySide)
{
    for (const OperationRow& row : Operations())
        EXPECT_TRUE(RendersAt(row.opcode)) << row.name;
}

// Random records of every row, any byte where the record holds a value (so
// also what no control makes: 255 sines, 255 passes, distance 255), on layers
// of unrelated bytes and on layers the generators filled.
TEST(ResolutionRules, EveryRecordAt256IsTheEngines)
{
    RandomRecords random(2201);
    for (const OperationRow& row : Operations())
        for (int trial = 0; trial < 6; ++trial) {
            const std::vector<std::uint8_t> bytes = random.runnableRecordOf(row);
            const FilterRecord record = random.HeaderOf(bytes);
            Engine e;
            if (trial % 2 == 0)
                FillAll(e);
            else
                for (int layer = 0; layer < kLayerCount; ++layer)
                    FillMixed(e, layer, 977u * std::uint32_t(layer + trial));
            LayersAt t = LayersOf(e);
            const std::uint8_t* picture = bytes.size() > kRecordSize ? bytes.data() + kRecordSize : nullptr;
            row.run(e, record, picture);
            RunRecordAt(t, record, picture);
            for (int layer = 0; layer < kLayerCount; ++layer)
                ASSERT_TRUE(std::equal(e.pixels(layer).begin(), e.pixels(layer).end(), t.pixels(layer)))
                    << row.name << " record " << ::testing::PrintToString(record) << " layer " << layer;
        }
}

}  // namespace
}  // namespace zirvane
