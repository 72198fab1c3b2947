// The bilinear sampler's loops over a run of at most 256 positions on a torus
// `side` pixels wide, shared by the sampler at 256 (distort/sampler.cpp) and
// at side N (distort/sampler_at.cpp): each is one loop over the run that the
// vector units take many positions at a time, with the sampler's steps and
// roundings. At 256 the side is a constant and folds away.
#pragma once

#include <bit>
#include <cstdint>

#include "distort/sampler.h"

namespace zirvane::sampling {

// c ? a : b on the bits, which the compiler keeps free of branches even
// where a floating-point test might trap.
inline float Select(bool c, float a, float b)
{
    const std::uint32_t mask = 0u - std::uint32_t(c);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}

// WrapCoordinateOn without its loops for -2 side < v < 2 side: there the first
// loop runs at most twice and the second at most once, so doing each step
// where its test holds gives the same roundings. Other values are wrapped one
// by one; no distortion makes them.
inline float WrapNear(float v, float side)
{
    v = Select(v < 0.0f, v + side, v);
    v = Select(v < 0.0f, v + side, v);
    return Select(v >= side, v - side, v);
}

inline unsigned Near(float v, float limit) { return unsigned(v > -limit) & unsigned(v < limit); }

inline void SampleRun(const std::uint32_t* source, int side, const float* u, const float* v, std::uint32_t* out,
                      int count)
{
    constexpr int kRun = kSide;
    const float n = float(side);
    const float limit = 2.0f * n;
    const int mask = side - 1;
    float wx[kRun], wy[kRun];
    unsigned allNear = 1;
    for (int k = 0; k < count; ++k) {
        wx[k] = WrapNear(u[k], n);
        wy[k] = WrapNear(v[k], n);
        allNear &= Near(u[k], limit) & Near(v[k], limit);
    }
    if (!allNear) {
        for (int k = 0; k < count; ++k) {
            if (!Near(u[k], limit))
                wx[k] = WrapCoordinateOn(u[k], side);
            if (!Near(v[k], limit))
                wy[k] = WrapCoordinateOn(v[k], side);
        }
    }
    // The four weights, single-precision products, and the four neighbours.
    float w00[kRun], w10[kRun], w01[kRun], w11[kRun];
    int i00[kRun], i10[kRun], i01[kRun], i11[kRun];
    for (int k = 0; k < count; ++k) {
        // Both are at least 0, so truncation is the floor.
        const int x0 = int(wx[k]), y0 = int(wy[k]);
        const int x1 = (x0 + 1) & mask, y1 = (y0 + 1) & mask;
        const float fx = wx[k] - float(x0), fy = wy[k] - float(y0);
        const float gx = 1.0f - fx, gy = 1.0f - fy;
        w00[k] = gx * gy;
        w10[k] = fx * gy;
        w01[k] = gx * fy;
        w11[k] = fx * fy;
        i00[k] = y0 * side + x0;
        i10[k] = y0 * side + x1;
        i01[k] = y1 * side + x0;
        i11[k] = y1 * side + x1;
    }
    std::uint32_t p00[kRun], p10[kRun], p01[kRun], p11[kRun];
    for (int k = 0; k < count; ++k) {
        p00[k] = source[i00[k]];
        p10[k] = source[i10[k]];
        p01[k] = source[i01[k]];
        p11[k] = source[i11[k]];
    }
    // Each channel's sum in double, in this order, rounded once to single and truncated.
    for (int k = 0; k < count; ++k) {
        auto channel = [&](int shift) {
            auto c = [shift](std::uint32_t p) { return double(int((p >> shift) & 255)); };
            const double s = double(w00[k]) * c(p00[k]) + double(w10[k]) * c(p10[k]) + double(w01[k]) * c(p01[k]) +
                             double(w11[k]) * c(p11[k]);
            return std::uint32_t(int(float(s)));
        };
        out[k] = channel(16) << 16 | channel(8) << 8 | channel(0);
    }
}

}  // namespace zirvane::sampling
