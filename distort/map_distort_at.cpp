// distort/map_distort_at.cpp — map distort at side N: a map value moves the
// sample by the same number of texels as at 256, s times as many pixels.
#include <vector>

#include "distort/source_copy_at.h"
#include "distort/distort_at.h"
#include "distort/sampler_at.h"
#include "engine/core/row_bands.h"

namespace zirvane {

void MapDistortLayerAt(LayersAt& t, int layer, int xLayer, int xChannel, int xAmplitude, int yLayer, int yChannel,
                       int yAmplitude)
{
    const int n = t.side;
    const float scale = float(t.scale);
    const float kX = float(xAmplitude * 0.00390625);
    const float kY = float(yAmplitude * 0.00390625);
    const int shiftX = ChannelShift(xChannel);
    const int shiftY = ChannelShift(yChannel);
    // The samples come from a copy of the target, and so does a map that is
    // the target itself: the maps are read as they were.
    const SourceCopyAt copy(t, layer);
    const std::uint32_t* source = copy.data();
    const std::uint32_t* xMap = xLayer == layer ? source : t.pixels(xLayer);
    const std::uint32_t* yMap = yLayer == layer ? source : t.pixels(yLayer);
    std::uint32_t* out = t.pixels(layer);
    ForBands(n, [&](int firstRow, int endRow) {
        std::vector<float> u(static_cast<std::size_t>(n)), v(static_cast<std::size_t>(n));
        for (int y = firstRow; y < endRow; ++y) {
            const std::size_t row = std::size_t(y) * n;
            for (int x = 0; x < n; ++x) {
                // The texels of the single-precision product at 256, times s exactly.
                const float dX = float((xMap[row + x] >> shiftX) & 255) * kX;
                const float dY = float((yMap[row + x] >> shiftY) & 255) * kY;
                u[x] = float(x) + scale * dX;
                v[x] = float(y) + scale * dY;
            }
            BilinearSampleRowAt(source, n, u.data(), v.data(), out + row, n);
        }
    });
}

}  // namespace zirvane
