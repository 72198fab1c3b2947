#include "engine/core/blend_tables.h"

namespace zirvane {

void BuildBlendTables(std::array<std::uint8_t, 256 * 256>& table)
{
    // c = (double)(1/127) lies just below 1/127, so wherever the exact product
    // is a whole number the truncation lands one below it: the closed forms
    // below are what the extended-precision evaluation gives for every entry.
    for (int r = 0; r < 128; ++r) {
        for (int v = 0; v < 256; ++v) {
            const int product = r * v;
            table[r * 256 + v] = std::uint8_t(product == 0 ? 0 : (product - 1) / 127);
            const int n = 255 * 127 - (255 - v) * (127 - r);
            const int screen = (255 - v) * r > 0 ? (n - 1) / 127 : n / 127;
            table[(128 + r) * 256 + v] = std::uint8_t(screen);
        }
    }
}

}  // namespace zirvane
