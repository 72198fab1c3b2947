// distort/sampler.cpp — the bilinear sampler over a whole row of positions.
#include "distort/sampler.h"

#include <bit>

#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

// WrapCoordinate without its loops for -512 < v < 512: there the first loop
// runs at most twice and the second at most once, so doing each step where
// its test holds gives the same roundings. Other values are wrapped one by one.
constexpr float kNearWrap = 512.0f;

// c ? a : b on the bits, which the compiler keeps free of branches even
// where a floating-point test might trap.
inline float Select(bool c, float a, float b)
{
    const std::uint32_t mask = 0u - std::uint32_t(c);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}

inline float WrapNear(float v)
{
    v = Select(v < 0.0f, v + 256.0f, v);
    v = Select(v < 0.0f, v + 256.0f, v);
    return Select(v >= 256.0f, v - 256.0f, v);
}

inline unsigned Near(float v) { return unsigned(v > -kNearWrap) & unsigned(v < kNearWrap); }

inline void SampleRow(const Layer& source, const float* u, const float* v, std::uint32_t* out)
{
    constexpr int n = kSide;
    float wx[n], wy[n];
    unsigned allNear = 1;
    for (int k = 0; k < n; ++k) {
        wx[k] = WrapNear(u[k]);
        wy[k] = WrapNear(v[k]);
        allNear &= Near(u[k]) & Near(v[k]);
    }
    if (!allNear) {
        for (int k = 0; k < n; ++k) {
            if (!Near(u[k]))
                wx[k] = WrapCoordinate(u[k]);
            if (!Near(v[k]))
                wy[k] = WrapCoordinate(v[k]);
        }
    }
    // The four weights, single-precision products, and the four neighbours.
    float w00[n], w10[n], w01[n], w11[n];
    int i00[n], i10[n], i01[n], i11[n];
    for (int k = 0; k < n; ++k) {
        // Both are at least 0, so truncation is the floor.
        const int x0 = int(wx[k]), y0 = int(wy[k]);
        const int x1 = (x0 + 1) & 255, y1 = (y0 + 1) & 255;
        const float fx = wx[k] - float(x0), fy = wy[k] - float(y0);
        const float gx = 1.0f - fx, gy = 1.0f - fy;
        w00[k] = gx * gy;
        w10[k] = fx * gy;
        w01[k] = gx * fy;
        w11[k] = fx * fy;
        i00[k] = y0 * kSide + x0;
        i10[k] = y0 * kSide + x1;
        i01[k] = y1 * kSide + x0;
        i11[k] = y1 * kSide + x1;
    }
    std::uint32_t p00[n], p10[n], p01[n], p11[n];
    for (int k = 0; k < n; ++k) {
        p00[k] = source[i00[k]];
        p10[k] = source[i10[k]];
        p01[k] = source[i01[k]];
        p11[k] = source[i11[k]];
    }
    // Each channel's sum in double, in this order, rounded once to single and truncated.
    for (int k = 0; k < n; ++k) {
        auto channel = [&](int shift) {
            auto c = [shift](std::uint32_t p) { return double(int((p >> shift) & 255)); };
            const double s = double(w00[k]) * c(p00[k]) + double(w10[k]) * c(p10[k]) + double(w01[k]) * c(p01[k]) +
                             double(w11[k]) * c(p11[k]);
            return std::uint32_t(int(float(s)));
        };
        out[k] = channel(16) << 16 | channel(8) << 8 | channel(0);
    }
}

}  // namespace

void BilinearSampleRow(const Layer& source, const float* u, const float* v, std::uint32_t* out)
{
    WidestVersion<SampleRow>()(source, u, v, out);
}

}  // namespace zirvane
