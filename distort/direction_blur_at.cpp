// distort/direction_blur_at.cpp — direction blur at side N = 256 s: each
// pixel the average of `distance` samples 2s pixels apart along its own
// direction, then the blur of two passes at N.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "distort/distort.h"
#include "distort/distort_at.h"
#include "engine/core/large_pages.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

// Row ty of each place's layer from a row of pixels: pixel tx s + jx to place
// jx; and back.
inline void GatherPlaces(const std::uint32_t* ZIRVANE_RESTRICT row, int s, int ty, Layer* ZIRVANE_RESTRICT places)
{
    for (int jx = 0; jx < s; ++jx) {
        std::uint32_t* out = places[jx].data() + ty * kSide;
        for (int tx = 0; tx < kSide; ++tx)
            out[tx] = row[tx * s + jx];
    }
}

inline void ScatterPlaces(const Layer* ZIRVANE_RESTRICT places, int s, int ty, std::uint32_t* ZIRVANE_RESTRICT row)
{
    for (int jx = 0; jx < s; ++jx) {
        const std::uint32_t* in = places[jx].data() + ty * kSide;
        for (int tx = 0; tx < kSide; ++tx)
            row[tx * s + jx] = in[tx];
    }
}

}  // namespace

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
        // The s places of a row of places (the same Y mod s) are gathered in
        // one sweep of their rows, into s layers at 256 each for the source
        // and the data, and the results put back the same way. Those rows
        // are all these places read, so they may take the results before the
        // next row of places is gathered, even where the data layer is the
        // target.
        // The three sets of s layers in one buffer. At 4096 it is scratch
        // kept for the next operation: three fresh 4 MiB buffers took about
        // 4,000 page faults a call, 5 % of the time at distance 10. Below, the
        // allocator gives back memory it already has as fast.
        const std::size_t count = std::size_t(3) * std::size_t(s);
        std::optional<LargePagePixels> kept;
        std::unique_ptr<Layer[]> fresh;
        if (s >= 16)
            kept.emplace(count * kPixels, LargePagePixels::Reuse::Scratch);
        else
            fresh = std::make_unique_for_overwrite<Layer[]>(count);
        Layer* const sources = kept ? reinterpret_cast<Layer*>(kept->data()) : fresh.get();
        Layer* const places = sources + s;
        Layer* const outs = places + s;
        const auto gather = WidestVersion<GatherPlaces>();
        const auto scatter = WidestVersion<ScatterPlaces>();
        for (int jy = 0; jy < s; ++jy) {
            for (int ty = 0; ty < kSide; ++ty) {
                const std::size_t row = std::size_t(ty * s + jy) * n;
                gather(pixels + row, s, ty, sources);
                gather(data + row, s, ty, places);
            }
            ForBands(s, [&](int first, int end) {
                for (int jx = first; jx < end; ++jx)
                    DirectionBlurPass(sources[jx], places[jx], dataChannel, distance, outs[jx]);
            });
            for (int ty = 0; ty < kSide; ++ty)
                scatter(outs, s, ty, pixels + std::size_t(ty * s + jy) * n);
        }
    }
    BlurLayerAt(t, layer, 2);
}

}  // namespace zirvane
