// The wrapping bilinear sampler that sine distort, twirl and map distort share:
// the layer is a torus, and the single-precision steps below decide pixels.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"

namespace zirvane {

// Brings a coordinate into [0, side) by steps of side (256, or the side N of
// a render at N), each held in single precision. Only the last step up from a
// negative value rounds: a tiny negative becomes side there, and then 0. The
// steps are exact for every value below 2^32 in size at 256 (2^32 s at N), so
// a far-away value is first brought near with fmod, which gives the same
// result without ~v/side steps (or without end, once a step no longer
// changes v). A value that is not finite reads column 0.
inline float WrapCoordinateOn(float v, int side)
{
    const float n = float(side);
    const float near = 65536.0f * float(side / kSide);
    if (!(v > -near && v < near))
        v = std::isfinite(v) ? std::fmod(v, n) : 0.0f;
    while (v < 0.0f)
        v = v + n;
    while (v >= n)
        v = v - n;
    return v;
}

inline float WrapCoordinate(float v) { return WrapCoordinateOn(v, kSide); }

// The colour of `source` at kSide positions (u[k], v[k]) at once, into
// out[k]: BilinearSample (definitions/) with its steps and roundings, each a
// loop over the row that the vector units run on many positions at a time.
// The weights are single-precision products and are not normalised; each
// channel sum is formed in double in a fixed order, rounded once to single
// and truncated, so a uniform 255 can come out 254 at fractional positions.
void BilinearSampleRow(const Layer& source, const float* u, const float* v, std::uint32_t* out);

}  // namespace zirvane
