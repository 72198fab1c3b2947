// distort/direction_blur_at.cpp — direction blur at side N = 256 s: each
// pixel the average of `distance` samples 2s pixels apart along its own
// direction, then the blur of two passes at N.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "distort/distort.h"
#include "distort/distort_at.h"
#include "engine/core/row_bands.h"

namespace zirvane {

// Sample k of pixel (X, Y) is the sample the 256 pass takes for its texel
// (tx, ty) = (X / s, Y / s), trunc(tx + 2k sA) and trunc(ty + 2k cA) wrapped
// at 256, at the pixel's own place (X mod s, Y mod s) inside that texel. So
// the pixels of one place read only pixels of that place: gathered into a
// layer at 256 with their data, they go through the 256 pass itself, and
// stay in the cache as a layer at 256 does (the samples of neighbouring
// pixels at N, far apart along their directions, would not).
void DirectionBlurLayerAt(LayersAt& t, int layer, int dataLayer, int dataChannel, int distance)
{
    // A distance of 0 comes only from a file: the layer stays as it is.
    if (distance <= 0)
        return;
    const int n = t.side, s = t.scale;
    std::uint32_t* pixels = t.pixels(layer);
    const std::uint32_t* data = t.pixels(dataLayer);
    if (s == 1) {
        auto source = std::make_unique<Layer>(), dataAt256 = std::make_unique<Layer>(), out = std::make_unique<Layer>();
        std::copy_n(pixels, kPixels, source->begin());
        std::copy_n(data, kPixels, dataAt256->begin());
        DirectionBlurPass(*source, *dataAt256, dataChannel, distance, *out);
        std::copy_n(out->begin(), kPixels, pixels);
    } else {
        // The data layer may be the target: every place reads the layer as it
        // was, so the results wait in `passed` until all places are done.
        std::unique_ptr<std::uint32_t[]> passed(new std::uint32_t[std::size_t(n) * n]);
        auto source = std::make_unique<Layer>(), place = std::make_unique<Layer>(), out = std::make_unique<Layer>();
        auto at = [n, s](int jx, int jy, int i) { return std::size_t((i / kSide) * s + jy) * n + std::size_t((i % kSide) * s + jx); };
        for (int jy = 0; jy < s; ++jy)
            for (int jx = 0; jx < s; ++jx) {
                for (int i = 0; i < kPixels; ++i) {
                    (*source)[i] = pixels[at(jx, jy, i)];
                    (*place)[i] = data[at(jx, jy, i)];
                }
                DirectionBlurPass(*source, *place, dataChannel, distance, *out);
                for (int i = 0; i < kPixels; ++i)
                    passed[at(jx, jy, i)] = (*out)[i];
            }
        std::copy_n(passed.get(), std::size_t(n) * n, pixels);
    }
    BlurLayerAt(t, layer, 2);
}

}  // namespace zirvane
