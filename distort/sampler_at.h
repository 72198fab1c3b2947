// The wrapping bilinear sampler at side N = 256 s: the steps and roundings of
// the sampler at 256 (distort/sampler.h) on a torus N pixels wide.
#pragma once

#include <cstdint>

namespace zirvane {

// The colour of `source` (side x side pixels, row-major, side a power of two
// from 256) at `count` positions (u[k], v[k]) into out[k]: single-precision
// wrap (WrapCoordinateOn), floor and weights, each channel's sum formed in
// double in a fixed order, rounded once to single and truncated.
void BilinearSampleRowAt(const std::uint32_t* source, int side, const float* u, const float* v, std::uint32_t* out,
                         int count);

}  // namespace zirvane
