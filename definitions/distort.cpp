// definitions/distort.cpp — direction blur's direction pass, as the design
// writes it.
#include "definitions/definitions.h"
#include "engine/core/exact_maths.h"

namespace zirvane {

void DirectionPass(const Layer& source, const Layer& data, int dataChannel, int distance, Layer& out)
{
    const int shift = 16 - 8 * dataChannel;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int d = int((data[y * kSide + x] >> shift) & 255);
            const float alpha = float(d * 0.02454369260617026);
            double sine, cosine;
            maths::SinCos(double(alpha), sine, cosine);
            const float sA = float(sine), cA = float(cosine);
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < distance; ++k) {
                // Formed in double and truncated toward zero, then wrapped.
                const int sx = int(x + 2.0 * k * double(sA)) & 255;
                const int sy = int(y + 2.0 * k * double(cA)) & 255;
                const std::uint32_t p = source[sy * kSide + sx];
                r += int((p >> 16) & 255);
                g += int((p >> 8) & 255);
                b += int(p & 255);
            }
            out[y * kSide + x] = std::uint32_t(r / distance) << 16 | std::uint32_t(g / distance) << 8 |
                                 std::uint32_t(b / distance);
        }
}

}  // namespace zirvane
