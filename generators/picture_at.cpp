// generators/picture_at.cpp — the picture at side N: every pixel takes the
// bit of the texel its s x s block stands for, so the picture is exact at
// any side.
#include <algorithm>
#include <vector>

#include "generators/generators_at.h"

namespace zirvane {

void GeneratePictureAt(LayersAt& t, int layer, const std::uint8_t* picture, std::uint32_t colour0,
                       std::uint32_t colour1)
{
    const int n = t.side, s = t.scale;
    std::uint32_t* out = t.pixels(layer);
    // One row of pixels per texel row, copied to its s rows.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(n));
    for (int ty = 0; ty < kSide; ++ty) {
        // Each byte gives eight consecutive texels, least significant bit leftmost.
        for (int b = 0; b < kSide / 8; ++b) {
            const std::uint32_t bits = picture[ty * (kSide / 8) + b];
            for (int k = 0; k < 8; ++k) {
                const std::uint32_t colour = (bits >> k) & 1 ? colour1 : colour0;
                for (int i = 0; i < s; ++i)
                    row[std::size_t((b * 8 + k) * s + i)] = colour;
            }
        }
        for (int r = 0; r < s; ++r)
            std::copy(row.begin(), row.end(), out + std::size_t(ty * s + r) * n);
    }
}

}  // namespace zirvane
