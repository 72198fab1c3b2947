// Fractal plasma's sum of its octaves along a layer row, for the operation at
// 256 and at N.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/vector_clones.h"

namespace zirvane::fractal {

constexpr int kOctaves = 7;  // steps 128 down to 2; step 1 has amplitude 1 and adds 0

// One row of every octave's column pass, summed, into the channel of `n`
// pixels of a layer row. An octave's value between two row-pass values a and b
// (multiples of 256) is the integer a + w * (b - a) >> 8 below 2^23, and the
// sum of the octaves stays below 2^24, so the float terms and sums are exact
// in any order.
ZIRVANE_NOINLINE inline void SumOctaveRow(std::uint32_t* ZIRVANE_RESTRICT line, int n, int shift, std::uint32_t mask,
                                          const std::array<const float*, kOctaves>& a,
                                          const std::array<const float*, kOctaves>& d,
                                          const std::array<float, kOctaves>& w)
{
    const float *a0 = a[0], *a1 = a[1], *a2 = a[2], *a3 = a[3], *a4 = a[4], *a5 = a[5], *a6 = a[6];
    const float *d0 = d[0], *d1 = d[1], *d2 = d[2], *d3 = d[3], *d4 = d[4], *d5 = d[5], *d6 = d[6];
    for (int x = 0; x < n; ++x) {
        const float sum = (a0[x] + w[0] * d0[x]) + (a1[x] + w[1] * d1[x]) + (a2[x] + w[2] * d2[x]) +
                          (a3[x] + w[3] * d3[x]) + (a4[x] + w[4] * d4[x]) + (a5[x] + w[5] * d5[x]) +
                          (a6[x] + w[6] * d6[x]);
        line[x] = (line[x] & mask) | (std::uint32_t(int(sum) >> 16) << shift);
    }
}

}  // namespace zirvane::fractal
