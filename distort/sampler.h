// The wrapping bilinear sampler that sine distort, twirl and map distort share:
// the layer is a torus, and the single-precision steps below decide pixels.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"

namespace zirvane {

// Brings a coordinate into [0, 256) by steps of 256, each held in single
// precision. Only the last step up from a negative value rounds: a tiny
// negative becomes 256 there, and then 0. The steps are exact for every value
// below 2^32 in size, so a far-away value is first brought near with fmod,
// which gives the same result without ~v/256 steps (or without end, once a
// step no longer changes v). A value that is not finite reads column 0.
inline float WrapCoordinate(float v)
{
    constexpr float kNear = 65536.0f;
    if (!(v > -kNear && v < kNear))
        v = std::isfinite(v) ? std::fmod(v, 256.0f) : 0.0f;
    while (v < 0.0f)
        v = v + 256.0f;
    while (v >= 256.0f)
        v = v - 256.0f;
    return v;
}

// The colour of `source` at column x, row y. The weights are single-precision
// products and are not normalised; each channel sum is formed in double in
// this order, rounded once to single and truncated, so a uniform 255 can come
// out 254 at fractional positions.
inline std::uint32_t BilinearSample(const Layer& source, float x, float y)
{
    // Blue and green side by side, red alone: lane by lane the same sums.
    using Pair = double __attribute__((vector_size(16)));
    const float wx = WrapCoordinate(x);
    const float wy = WrapCoordinate(y);
    // Both are at least 0, so truncation is the floor.
    const int x0 = int(wx);
    const int y0 = int(wy);
    const int x1 = (x0 + 1) & 255;
    const int y1 = (y0 + 1) & 255;
    const float fx = wx - float(x0);
    const float fy = wy - float(y0);
    const float gx = 1.0f - fx;
    const float gy = 1.0f - fy;
    const double w00 = gx * gy;
    const double w10 = fx * gy;
    const double w01 = gx * fy;
    const double w11 = fx * fy;
    const std::uint32_t p[4] = {source[y0 * kSide + x0], source[y0 * kSide + x1], source[y1 * kSide + x0],
                                source[y1 * kSide + x1]};
    Pair blueGreen[4], red[4];
    for (int k = 0; k < 4; ++k) {
        blueGreen[k] = Pair{double(p[k] & 255), double((p[k] >> 8) & 255)};
        red[k] = Pair{double((p[k] >> 16) & 255), 0.0};
    }
    const Pair sumBlueGreen = w00 * blueGreen[0] + w10 * blueGreen[1] + w01 * blueGreen[2] + w11 * blueGreen[3];
    const Pair sumRed = w00 * red[0] + w10 * red[1] + w01 * red[2] + w11 * red[3];
    return std::uint32_t(float(sumRed[0])) << 16 | std::uint32_t(float(sumBlueGreen[1])) << 8 |
           std::uint32_t(float(sumBlueGreen[0]));
}

// BilinearSample at kSide positions (u[k], v[k]) at once, into out[k]: the
// same steps and roundings, each a loop over the row that the vector units
// run on many positions at a time.
void BilinearSampleRow(const Layer& source, const float* u, const float* v, std::uint32_t* out);

}  // namespace zirvane
