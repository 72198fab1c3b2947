// distort/twirl_at.cpp — twirl at side N: the centre (127.5 texels) and the
// radius (128 texels) in texels, each pixel's angle and distance from its
// texel position, the sample s times as far from the centre in pixels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "distort/source_copy_at.h"
#include "distort/distort_at.h"
#include "distort/sampler_at.h"
#include "engine/core/exact_maths.h"
#include "engine/core/row_bands.h"

namespace zirvane {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kOneOverPi = 0.3183098861837907;

}  // namespace

void TwirlLayerAt(LayersAt& t, int layer, int amount)
{
    const int n = t.side, s = t.scale, half = n / 2;
    const float strength = float((amount - 127.5) * 0.03125);
    const float direction = strength > 0 ? -1.0f : 1.0f;
    // 128 s + phi: the centre's texel in pixels.
    const double centre = 128.0 * s + (s - 1) / 2.0;
    const SourceCopyAt copy(t, layer);
    const std::uint32_t* source = copy.data();
    std::uint32_t* out = t.pixels(layer);
    // Pixel X lies (2X + 1 - N) / 2s texels right of the centre, exact. The
    // two rows ay below and above the centre, and the columns ax to its right
    // and left, share a distance: its square is the same sum of the same
    // squares. The angle to the left is the angle to the right negated,
    // exactly, as the arc tangent is rounded correctly and odd in its first
    // argument. So each pair of rows works out half a row of distances and
    // turns, and two half rows of angles.
    ForBands(half, [&](int firstPair, int endPair) {
        const std::size_t h = std::size_t(half), row = std::size_t(n);
        // Per column right of the centre: its offset, the row's offset, the
        // arc tangent's ends, the distance, and the turn with its argument.
        std::vector<double> offsets(h), dys(h), down(h), up(h), radius(h), arguments(h), cosines(h);
        std::vector<float> turn(h), angle(h);
        std::vector<int> turning(h);
        // Per pixel of the row: the new angle, its sine and cosine, the sample.
        std::vector<double> turned(row), sines(row), rowCosines(row);
        std::vector<float> u(row), v(row);
        for (int ax = 0; ax < half; ++ax)
            offsets[ax] = double(2 * ax + 1) / (2 * s);
        for (int ay = firstPair; ay < endPair; ++ay) {
            const double dyBelow = double(2 * ay + 1) / (2 * s);
            int turningCount = 0;
            for (int ax = 0; ax < half; ++ax) {
                const double dx = offsets[ax];
                const float r = float(std::sqrt(dx * dx + dyBelow * dyBelow));
                radius[ax] = double(r);
                const float inside = float(128.0 - r);
                if (inside >= 0.0f) {
                    arguments[turningCount] = double(inside) * double(strength) * kTwoPi * 0.001953125;
                    turning[turningCount++] = ax;
                }
                turn[ax] = direction * 0.0f;
            }
            maths::SinCosRow(arguments.data(), turningCount, nullptr, cosines.data());
            for (int k = 0; k < turningCount; ++k)
                turn[turning[k]] = direction * float(cosines[k] * 128 + 128);
            for (const double dy : {dyBelow, -dyBelow}) {
                const int y = dy > 0 ? half + ay : half - 1 - ay;
                // The angle is held in single precision, so the arc tangent's
                // last bit decides it only where the fast path's two ends
                // give two angles.
                std::fill(dys.begin(), dys.end(), dy);
                maths::Atan2Bounds(offsets.data(), dys.data(), half, down.data(), up.data());
                for (int ax = 0; ax < half; ++ax) {
                    angle[ax] = float(down[ax] * 128 * kOneOverPi);
                    if (up[ax] != down[ax] && float(up[ax] * 128 * kOneOverPi) != angle[ax])
                        angle[ax] = float(maths::Atan2(offsets[ax], dy) * 128 * kOneOverPi);
                }
                for (int ax = 0; ax < half; ++ax) {
                    const double turnHere = double(turn[ax]);
                    turned[half + ax] = double(float((double(angle[ax]) + turnHere) * kTwoPi * 0.00390625));
                    turned[half - 1 - ax] = double(float((double(-angle[ax]) + turnHere) * kTwoPi * 0.00390625));
                }
                maths::SinCosRow(turned.data(), n, sines.data(), rowCosines.data());
                for (int ax = 0; ax < half; ++ax) {
                    const double r = radius[ax];
                    for (const int x : {half + ax, half - 1 - ax}) {
                        u[x] = float(sines[x] * r * s + centre);
                        v[x] = float(rowCosines[x] * r * s + centre);
                    }
                }
                BilinearSampleRowAt(source, n, u.data(), v.data(), out + std::size_t(y) * n, n);
            }
        }
    });
}

}  // namespace zirvane
