// distort/sine_distort_at.cpp — sine distort at side N: the waves are worked
// out from each row's and column's texel position, in texels, and the sample
// lies s times as far away in pixels.
#include <vector>

#include "distort/source_copy_at.h"
#include "distort/distort_at.h"
#include "distort/sampler_at.h"
#include "engine/core/exact_maths.h"
#include "engine/core/row_bands.h"

namespace zirvane {

void SineDistortLayerAt(LayersAt& t, int layer, int xSines, int ySines, int xAmplitude, int yAmplitude, int xShift,
                        int yShift)
{
    constexpr double kPi = 3.141592653589793;
    const int n = t.side, s = t.scale;
    const float fX = float(2.0 * xSines * kPi * 0.00390625);
    const float fY = float(2.0 * ySines * kPi * 0.00390625);
    // Pixel i stands at texel (2i - s + 1) / 2s, exact in double; at s = 1
    // the arguments are those at 256.
    std::vector<double> columnWave(static_cast<std::size_t>(n)), rowWave(static_cast<std::size_t>(n)), columnArguments(static_cast<std::size_t>(n)),
        rowArguments(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double texel = double(2 * i - s + 1) / (2 * s);
        columnArguments[i] = (texel + yShift) * double(fY);
        rowArguments[i] = (texel + xShift) * double(fX);
    }
    maths::SinCosRow(columnArguments.data(), n, nullptr, columnWave.data());
    maths::SinCosRow(rowArguments.data(), n, rowWave.data(), nullptr);
    // s (t + wave) + phi = X + s wave: s times the wave is exact.
    for (int i = 0; i < n; ++i) {
        columnWave[i] = columnWave[i] * yAmplitude * s;
        rowWave[i] = rowWave[i] * xAmplitude * s;
    }

    const SourceCopyAt copy(t, layer);
    const std::uint32_t* source = copy.data();
    std::uint32_t* out = t.pixels(layer);
    ForBands(n, [&](int firstRow, int endRow) {
        std::vector<float> u(static_cast<std::size_t>(n)), v(static_cast<std::size_t>(n));
        for (int y = firstRow; y < endRow; ++y) {
            for (int x = 0; x < n; ++x) {
                u[x] = float(x + rowWave[y]);
                v[x] = float(y + columnWave[x]);
            }
            BilinearSampleRowAt(source, n, u.data(), v.data(), out + std::size_t(y) * n, n);
        }
    });
}

}  // namespace zirvane
