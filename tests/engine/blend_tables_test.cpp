#include <gtest/gtest.h>

#include "definitions/definitions.h"
#include "engine/core/blend_rows.h"

namespace zirvane {
namespace {

TEST(BlendTables, KnownEntries)
{
    struct Case { int row, v, expected; };
    const Case cases[] = {
        {0, 0, 0},     {0, 255, 0},     {127, 0, 0},   {127, 1, 0},     {127, 255, 254}, {1, 127, 0},
        {1, 128, 1},   {64, 255, 128},  {128, 0, 0},   {128, 77, 77},   {128, 255, 255}, {255, 0, 254},
        {255, 254, 254}, {255, 255, 255}, {129, 0, 2},   {129, 1, 2},     {129, 2, 3},     {129, 3, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendTables()[c.row * 256 + c.v], c.expected) << "row " << c.row << " v " << c.v;
}

// The closed forms that the row arithmetic is derived from must agree with
// the extended-precision evaluation they stand for.
TEST(BlendTables, ClosedFormsMatchExtendedPrecision)
{
    for (int r = 0; r < 128; ++r) {
        for (int v = 0; v < 256; ++v) {
            const int product = r * v;
            const int multiply = product == 0 ? 0 : (product - 1) / 127;
            const int n = 255 * 127 - (255 - v) * (127 - r);
            const int screen = (255 - v) * r > 0 ? (n - 1) / 127 : n / 127;
            ASSERT_EQ(BlendTables()[r * 256 + v], multiply) << r << "," << v;
            ASSERT_EQ(BlendTables()[(128 + r) * 256 + v], screen) << r << "," << v;
        }
    }
}

// The operations compute rows as a multiplier and a flip; that must give
// every entry of the table.
TEST(BlendTables, RowArithmeticMatchesEveryEntry)
{
    for (int row = 0; row < 256; ++row) {
        const BlendRow r = BlendRowOf(row);
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(BlendEntry(r, std::uint8_t(v)), BlendTables()[row * 256 + v]) << row << "," << v;
    }
}

}  // namespace
}  // namespace zirvane
