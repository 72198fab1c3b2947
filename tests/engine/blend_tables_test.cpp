#include <gtest/gtest.h>

#include "engine/core/blend_rows.h"
#include "engine/core/engine.h"

namespace zirvane {
namespace {

TEST(BlendTables, KnownEntries)
{
    Engine e;
    struct Case { int row, v, expected; };
    const Case cases[] = {
        {0, 0, 0},     {0, 255, 0},     {127, 0, 0},   {127, 1, 0},     {127, 255, 254}, {1, 127, 0},
        {1, 128, 1},   {64, 255, 128},  {128, 0, 0},   {128, 77, 77},   {128, 255, 255}, {255, 0, 254},
        {255, 254, 254}, {255, 255, 255}, {129, 0, 2},   {129, 1, 2},     {129, 2, 3},     {129, 3, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.BlendTables[c.row * 256 + c.v], c.expected) << "row " << c.row << " v " << c.v;
}

// The closed forms must agree with the extended-precision evaluation they stand for.
TEST(BlendTables, ClosedFormsMatchExtendedPrecision)
{
    Engine e;
    const long double c = static_cast<double>(1.0 / 127.0);
    for (int r = 0; r < 128; ++r) {
        for (int v = 0; v < 256; ++v) {
            const long double rv = static_cast<long double>(r) * v;
            const auto multiply = static_cast<int>(rv * c);
            const long double rc = static_cast<long double>(r) * c;
            const long double keep = 1.0L - rc;
            const long double scaled = static_cast<long double>(255 - v) * keep;
            const auto screen = static_cast<int>(255.0L - scaled);
            ASSERT_EQ(e.BlendTables[r * 256 + v], multiply) << r << "," << v;
            ASSERT_EQ(e.BlendTables[(128 + r) * 256 + v], screen) << r << "," << v;
        }
    }
}

// The operations compute rows as a multiplier and a flip; that must give
// every entry of the table.
TEST(BlendTables, RowArithmeticMatchesEveryEntry)
{
    Engine e;
    for (int row = 0; row < 256; ++row) {
        const BlendRow r = BlendRowOf(row);
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(BlendEntry(r, std::uint8_t(v)), e.BlendTables[row * 256 + v]) << row << "," << v;
    }
}

}  // namespace
}  // namespace zirvane
