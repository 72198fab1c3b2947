// layerops/difference_emboss_at.cpp — difference emboss at side N.
#include <algorithm>
#include <memory>

#include "engine/core/large_pages.h"
#include "layerops/layerops_at.h"

namespace zirvane {
namespace {

// out = max(0, q - p) byte by byte, one vector instruction per 16 bytes.
void PositiveDifferenceAt(const std::uint32_t* p, const std::uint32_t* q, std::uint32_t* out, int pixels)
{
    const auto* pb = reinterpret_cast<const std::uint8_t*>(p);
    const auto* qb = reinterpret_cast<const std::uint8_t*>(q);
    auto* ob = reinterpret_cast<std::uint8_t*>(out);
    for (int i = 0; i < 4 * pixels; ++i)
        ob[i] = qb[i] > pb[i] ? std::uint8_t(qb[i] - pb[i]) : 0;
}

}  // namespace

void DifferenceEmbossLayerAt(LayersAt& t, int layer, int a)
{
    const int n = t.side, s = t.scale, mask = n - 1;
    // The shift in pixels, below N for every byte a. Row y pairs its columns
    // before N - step with row y + step from column step on, the rest with
    // row y + step + s from column 0.
    const int step = (a * s) & mask;
    std::uint32_t* pixels = t.pixels(layer);
    auto row = [&](int y) { return pixels + std::size_t(y) * n; };
    // The layer changes in place, row after row. Going down, the rows y + step and y + step + s are still as they
    // were until they wrap past the bottom, to the first step + s rows; going
    // up, until they stop wrapping, from row step on. Those rows are held
    // aside as they were, whichever way holds fewer: at most half the layer.
    const bool down = step + s <= n - step;
    const int heldFirst = down ? 0 : step;
    const int heldCount = down ? std::min(step + s, n) : n - step;
    LargePagePixels held(std::size_t(heldCount) * n, LargePagePixels::Reuse::Scratch);
    std::copy_n(row(heldFirst), std::size_t(heldCount) * n, held.data());
    auto partner = [&](int y, int offset) -> const std::uint32_t* {
        const int r = y + offset;
        const bool changed = down ? r >= n : r < n;
        const int wrapped = r & mask;
        return changed ? held.data() + std::size_t(wrapped - heldFirst) * n : row(wrapped);
    };
    // Each pixel reads itself and a pixel of another row, so the row is
    // written where it stands, but for a step of N - s: then the columns
    // past the edge pair with the start of the row itself, which the first
    // part has already changed, and the row is worked out aside.
    const bool carriedToItself = step + s == n;
    const auto aside = std::make_unique_for_overwrite<std::uint32_t[]>(carriedToItself ? std::size_t(n) : 0);
    for (int k = 0; k < n; ++k) {
        const int y = down ? k : n - 1 - k;
        std::uint32_t* result = carriedToItself ? aside.get() : row(y);
        PositiveDifferenceAt(row(y), partner(y, step) + step, result, n - step);
        PositiveDifferenceAt(row(y) + (n - step), partner(y, step + s), result + (n - step), step);
        if (carriedToItself)
            std::copy_n(aside.get(), n, row(y));
    }
}

}  // namespace zirvane
