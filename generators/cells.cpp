// generators/cells.cpp — every pixel gets its wrapped distance to the nearest
// of count random points, scaled by the strength and clamped to 255.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/kept_tables.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"
#include "generators/generators.h"
#include "generators/radial.h"

namespace zirvane {
namespace {

// The cone every point stamps, row |dy| for the offset dy from the point,
// each row twice over: layer column c lies at offset (c - cx + 128) & 255 - 128
// from a point in column cx, so the point's wrapped stamp on a layer row is
// the one run of 256 bytes from entry (128 - cx) & 255 on. A row that is 255
// throughout changes no pixel and is marked so that it is skipped.
struct DoubledCone {
    std::uint8_t rows[129][512];
    bool lowers[129];
    std::uint8_t none[256];  // all 255: fills a group of four
};

std::unique_ptr<DoubledCone> DistanceCone(int strength)
{
    // strength * 10 / 256 is exact in double; the factor is then held in single precision.
    const float factor = float(double(strength) / 256 * 10);
    const auto cone = MakeRadialRows([factor](int squaredDistance) {
        float d = float(std::sqrt(double(squaredDistance)) * factor);
        if (d > 255)
            d = 255;
        return std::uint8_t(int(d));
    });
    auto doubled = std::make_unique<DoubledCone>();
    std::fill_n(doubled->none, 256, std::uint8_t(255));
    for (int a = 0; a <= 128; ++a) {
        const auto& row = (*cone)[a];
        std::copy(row.begin(), row.end(), doubled->rows[a]);
        std::copy(row.begin(), row.end(), doubled->rows[a] + 256);
        doubled->lowers[a] = std::any_of(row.begin(), row.end(), [](std::uint8_t v) { return v < 255; });
    }
    return doubled;
}

// The cones of the last few strengths, kept: working one out is a fifth of a
// few cells' record.
std::shared_ptr<const DoubledCone> ConeOf(int strength)
{
    static KeptTables<int, DoubledCone, 4> cones;
    return cones.FindOrMake(strength, [strength] { return std::shared_ptr<DoubledCone>(DistanceCone(strength)); });
}

// By value, so the loops below vectorise.
inline std::uint8_t Smaller(std::uint8_t a, std::uint8_t b) { return a < b ? a : b; }

// One layer row: the smallest entry any point's cone gives each pixel of it.
// The layer is taken row by row rather than stamped point after point, so a
// row stays in the registers and the first-level cache while the cone rows of
// all points pass over it, four at a time; the smallest is the same in any
// order. `runs` has room for count + 3 cone rows.
inline void NearestRowCells(const DoubledCone& cone, const std::uint8_t* points, int count, int y,
                            const std::uint8_t** runs, std::uint8_t* nearest)
{
    int n = 0;
    for (int point = 0; point < count; ++point) {
        const int cx = points[2 * point], cy = points[2 * point + 1];
        const int a = std::abs(((y - cy + 128) & 255) - 128);
        if (cone.lowers[a])
            runs[n++] = &cone.rows[a][(128 - cx) & 255];
    }
    while (n % 4 != 0)
        runs[n++] = cone.none;
    std::uint8_t row[kSide];
    std::fill_n(row, kSide, std::uint8_t(255));
    for (int r = 0; r < n; r += 4) {
        const std::uint8_t *r0 = runs[r], *r1 = runs[r + 1], *r2 = runs[r + 2], *r3 = runs[r + 3];
        for (int c = 0; c < kSide; ++c)
            row[c] = Smaller(row[c], Smaller(Smaller(r0[c], r1[c]), Smaller(r2[c], r3[c])));
    }
    std::copy_n(row, kSide, nearest);
}

// Rows firstRow..endRow-1: the nearest-point values into the scratch buffer
// and into the channel.
void CellsRows(const DoubledCone& cone, const std::uint8_t* points, int count, int shift, std::uint32_t mask,
               std::uint32_t* scratch, std::uint32_t* out, int firstRow, int endRow)
{
    const auto nearestRow = WidestVersion<NearestRowCells>();
    std::vector<const std::uint8_t*> runs(std::size_t(count) + 3);
    for (int y = firstRow; y < endRow; ++y) {
        std::uint8_t nearest[kSide];
        nearestRow(cone, points, count, y, runs.data(), nearest);
        for (int x = 0; x < kSide; ++x) {
            const int i = y * kSide + x;
            scratch[i] = nearest[x];
            out[i] = (out[i] & mask) | (scratch[i] << shift);
        }
    }
}

}  // namespace

void GenerateCells(Engine& e, int layer, int channel, int count, int strength, int s3, int s2, int s1, int s0)
{
    const std::shared_ptr<const DoubledCone> cone = ConeOf(strength);
    InstallSeed(e, s3, s2, s1, s0);
    const int pointCount = std::max(count, 0);
    std::vector<std::uint8_t> points(std::size_t(2 * pointCount));
    NoiseBytes(e, int(points.size()), points.data());

    // The nearest-point values go to the scratch buffer, and into the channel.
    Layer& scratch = e.pixels(kScratchA);
    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    Layer& out = e.pixels(layer);
    // Each row reads only the cone and the points: the rows are shared out.
    ForLightRowBands([&](int firstRow, int endRow) {
        CellsRows(*cone, points.data(), pointCount, shift, mask, scratch.data(), out.data(), firstRow, endRow);
    });

    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Cells, {layer, channel, count, strength, s3, s2, s1, s0}));
}

}  // namespace zirvane
