// generators/cells.cpp — every pixel gets its wrapped distance to the nearest
// of count random points, scaled by the strength and clamped to 255.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/records.h"
#include "generators/generators.h"
#include "generators/radial.h"

namespace zirvane {
namespace {

// The cone every point stamps: the value at offset (dx, dy) from the point,
// row |dy|, column dx + 128.
std::unique_ptr<RadialRows> DistanceCone(int strength)
{
    // strength * 10 / 256 is exact in double; the factor is then held in single precision.
    const float factor = float(double(strength) / 256 * 10);
    return MakeRadialRows([factor](int squaredDistance) {
        float d = float(std::sqrt(double(squaredDistance)) * factor);
        if (d > 255)
            d = 255;
        return std::uint8_t(int(d));
    });
}

}  // namespace

void GenerateCells(Engine& e, int layer, int channel, int count, int strength, int s3, int s2, int s1, int s0)
{
    const auto cone = DistanceCone(strength);
    InstallSeed(e, s3, s2, s1, s0);
    std::vector<std::uint8_t> points(std::size_t(2 * std::max(count, 0)));
    NoiseBytes(e, int(points.size()), points.data());

    // Nearest-point values fit a byte; they are kept as bytes while the points are stamped.
    auto nearest = std::make_unique<std::uint8_t[]>(kPixels);
    std::fill_n(nearest.get(), kPixels, std::uint8_t(255));
    for (std::size_t point = 0; point < points.size(); point += 2) {
        const int cx = points[point], cy = points[point + 1];
        // Cone column dx lands on column (cx - 128 + dx) & 255: from `start`
        // up to the right edge, then wrapped from column 0.
        const int start = (cx - 128) & 255;
        const int split = kSide - start;
        for (int dy = 0; dy < kSide; ++dy) {
            const std::uint8_t* coneRow = (*cone)[std::abs(dy - 128)].data();
            std::uint8_t* row = nearest.get() + ((cy - 128 + dy) & 255) * kSide;
            for (int dx = 0; dx < split; ++dx)
                row[start + dx] = std::min(row[start + dx], coneRow[dx]);
            for (int dx = split; dx < kSide; ++dx)
                row[dx - split] = std::min(row[dx - split], coneRow[dx]);
        }
    }

    Layer& scratch = e.pixels(kScratchA);
    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    Layer& out = e.pixels(layer);
    for (int i = 0; i < kPixels; ++i) {
        scratch[i] = nearest[i];
        out[i] = (out[i] & mask) | (scratch[i] << shift);
    }

    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Cells, {layer, channel, count, strength, s3, s2, s1, s0}));
}

}  // namespace zirvane
