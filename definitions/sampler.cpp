// definitions/sampler.cpp — the wrapping bilinear sampler at one position.
#include <cmath>

#include "definitions/definitions.h"
#include "distort/sampler.h"

namespace zirvane {

std::uint32_t BilinearSample(const Layer& source, float x, float y)
{
    const float wx = WrapCoordinate(x);
    const float wy = WrapCoordinate(y);
    const int x0 = int(std::floor(wx));
    const int y0 = int(std::floor(wy));
    const int x1 = (x0 + 1) % 256;
    const int y1 = (y0 + 1) % 256;
    const float fx = wx - float(x0);
    const float fy = wy - float(y0);
    const float gx = 1.0f - fx;
    const float gy = 1.0f - fy;
    // Single-precision weights, not normalised.
    const float w00 = gx * gy;
    const float w10 = fx * gy;
    const float w01 = gx * fy;
    const float w11 = fx * fy;
    std::uint32_t pixel = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        auto c = [&](int column, int row) { return double((source[row * kSide + column] >> shift) & 255); };
        // Formed in double in this order, rounded once to single and truncated:
        // a uniform 255 can come out 254 at fractional positions.
        const double s = double(w00) * c(x0, y0) + double(w10) * c(x1, y0) + double(w01) * c(x0, y1) +
                         double(w11) * c(x1, y1);
        pixel |= std::uint32_t(float(s)) << shift;
    }
    return pixel;
}

}  // namespace zirvane
