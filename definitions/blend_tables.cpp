// definitions/blend_tables.cpp — the multiply and screen tables, evaluated in
// extended precision (long double: the 64-bit mantissa of x86-64) and
// truncated toward zero.
#include "definitions/definitions.h"

namespace zirvane {

const BlendTable& BlendTables()
{
    static const BlendTable table = [] {
        BlendTable t{};
        // The double nearest 1/127, widened: it lies just below 1/127.
        const long double c = 1.0 / 127.0;
        for (int r = 0; r < 128; ++r) {
            for (int v = 0; v < 256; ++v) {
                const long double product = static_cast<long double>(r * v) * c;
                t[r * 256 + v] = static_cast<std::uint8_t>(product);
                const long double keep = 1.0L - static_cast<long double>(r) * c;
                const long double rest = static_cast<long double>(255 - v) * keep;
                t[(128 + r) * 256 + v] = static_cast<std::uint8_t>(255.0L - rest);
            }
        }
        return t;
    }();
    return table;
}

}  // namespace zirvane
