// generators/cells_at.cpp — cells at side N: the points keep their texel
// positions (from the same noise), and a pixel's value is its wrapped
// distance in texels to the nearest of them, times the strength's factor.
//
// At 256 every point stamps a cone over the whole layer. At N that would
// cost N^2 bytes per point from a cone of N^2 bytes, out of the caches at
// 4096; instead the layer is taken in tiles of 64 x 64 pixels, and a tile is
// stamped only by the points that can be nearest somewhere in it: those whose
// least distance to the tile is within the greatest distance to it of the
// point that is farthest at its worst. The value grows with the distance, so
// the smallest cone entry is the nearest point's, and the others change
// nothing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/vector_clones.h"
#include "generators/generators.h"
#include "generators/generators_at.h"

namespace zirvane {
namespace {

constexpr int kTile = 64;

// Distances are in half pixels of the render, 2s per texel, so that pixel
// and point positions are integers: pixel X at h(X), a point in texel
// column c at 2 s c. A wrapped offset lies in -N..N-1, +N (128 texels)
// taken as -N as at 256; both have the same square.
struct Torus {
    int n, s;
    // The wrapped distance between two positions along one axis, 0..N.
    int Distance(int a, int b) const
    {
        const int d = (((a - b) % (2 * n)) + 2 * n) % (2 * n);
        return d < n ? d : 2 * n - d;
    }
};

// The value at squared distance q (in half pixels squared): the square root
// over 2s is the distance in texels (exact division), times the factor,
// held in single precision, as at 256.
inline std::uint8_t ValueAt(std::int64_t q, int s, float factor)
{
    float d = float(std::sqrt(double(q)) / (2 * s) * factor);
    if (d > 255)
        d = 255;
    return std::uint8_t(int(d));
}

// The cone: row a for a wrapped row offset of |dy| = 2a + parity half pixels
// (the parity of s + 1), entry u for a pixel u columns right of the point's
// column, each row twice over so that a tile's run of it never wraps. Rows
// that are 255 throughout share one.
struct Cone {
    std::vector<int> index;  // |offset| / 2 of column (or row) u
    std::vector<std::uint8_t> rows;
    std::vector<const std::uint8_t*> row;  // by a
    std::vector<std::uint8_t> saturated;   // 2N of 255
};

Cone MakeCone(const Torus& torus, float factor, std::int64_t saturation)
{
    const int n = torus.n, s = torus.s;
    const int parity = (s + 1) & 1;
    const int count = (n - parity) / 2 + 1;  // the values of |dy| / 2 up to N
    Cone cone;
    cone.index.resize(std::size_t(n));
    for (int u = 0; u < n; ++u)
        cone.index[u] = torus.Distance(2 * u - s + 1, 0) / 2;
    auto square = [parity](int a) { return std::int64_t(2 * a + parity) * (2 * a + parity); };
    cone.saturated.assign(std::size_t(2 * n), 255);
    cone.row.assign(std::size_t(count), cone.saturated.data());
    int lowering = 0;  // rows whose first entry is below 255
    while (lowering < count && square(lowering) < saturation)
        ++lowering;
    cone.rows.resize(std::size_t(lowering) * 2 * n);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(count), 255);
    int reach = count;  // entries below 255 in the row, which shrinks as a grows
    for (int a = 0; a < lowering; ++a) {
        const std::int64_t dy2 = square(a);
        while (reach > 0 && dy2 + square(reach - 1) >= saturation)
            line[--reach] = 255;
        for (int b = 0; b < reach; ++b)
            line[b] = ValueAt(dy2 + square(b), s, factor);
        std::uint8_t* row = &cone.rows[std::size_t(a) * 2 * n];
        for (int u = 0; u < n; ++u)
            row[u] = row[u + n] = line[cone.index[u]];
        cone.row[a] = row;
    }
    return cone;
}

// The least squared distance whose value is 255 (all larger ones give 255
// too), or past the largest there is.
std::int64_t SaturationOf(int n, int s, float factor)
{
    std::int64_t low = 0, high = 2 * std::int64_t(n) * n + 1;
    if (ValueAt(high - 1, s, factor) < 255)
        return high;
    while (low < high) {
        const std::int64_t middle = (low + high) / 2;
        if (ValueAt(middle, s, factor) < 255)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// By value, so the loops below vectorise.
inline std::uint8_t Smaller(std::uint8_t a, std::uint8_t b) { return a < b ? a : b; }

// One tile row: the smallest entry of the runs, four at a time; `count` is a
// multiple of 4.
inline void NearestTileRow(const std::uint8_t* const* runs, int count, std::uint8_t* nearest)
{
    std::uint8_t row[kTile];
    std::fill_n(row, kTile, std::uint8_t(255));
    for (int r = 0; r < count; r += 4) {
        const std::uint8_t *r0 = runs[r], *r1 = runs[r + 1], *r2 = runs[r + 2], *r3 = runs[r + 3];
        for (int c = 0; c < kTile; ++c)
            row[c] = Smaller(row[c], Smaller(Smaller(r0[c], r1[c]), Smaller(r2[c], r3[c])));
    }
    std::copy_n(row, kTile, nearest);
}

// The least and greatest distance along one axis from a point to the half
// pixels first..first + span (a tile's pixels lie within them).
struct Reach {
    int least, most;
};
inline Reach ReachOf(const Torus& torus, int point, int first, int span)
{
    const int n2 = 2 * torus.n;
    const int e = (((point - first) % n2) + n2) % n2;
    const int least = e <= span ? 0 : std::min(e - span, n2 - e);
    const int f = (((point + torus.n - first) % n2) + n2) % n2;
    const int most = f <= span ? torus.n
                               : std::max(torus.Distance(first, point), torus.Distance(first + span, point));
    return {least, most};
}

}  // namespace

void GenerateCellsAt(LayersAt& t, int layer, int channel, int count, int strength, int s3, int s2, int s1,
                     int s0)
{
    const int n = t.side, s = t.scale;
    const Torus torus{n, s};
    // strength * 10 / 256 is exact in double; the factor is then held in single precision.
    const float factor = float(double(strength) / 256 * 10);
    const int points = std::max(count, 0);
    std::vector<std::uint8_t> noise(std::size_t(2 * points));
    NoiseBytes(s3, s2, s1, s0, int(noise.size()), noise.data());
    std::vector<int> px(static_cast<std::size_t>(points)), py(px.size());
    for (int p = 0; p < points; ++p)
        px[p] = noise[2 * p], py[p] = noise[2 * p + 1];

    const std::int64_t saturation = SaturationOf(n, s, factor);
    const Cone cone = MakeCone(torus, factor, saturation);

    // Each point's reach to every band of tile columns (and rows: the tiles are square).
    const int tiles = n / kTile;
    const int span = 2 * (kTile - 1);
    std::vector<Reach> xReach(std::size_t(tiles) * points), yReach(xReach.size());
    for (int b = 0; b < tiles; ++b)
        for (int p = 0; p < points; ++p) {
            const int first = at::HalfPixels(b * kTile, s);
            xReach[std::size_t(b) * points + p] = ReachOf(torus, 2 * s * px[p], first, span);
            yReach[std::size_t(b) * points + p] = ReachOf(torus, 2 * s * py[p], first, span);
        }

    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    const auto nearestRow = WidestVersion<NearestTileRow>();
    std::vector<int> chosen;
    chosen.reserve(std::size_t(points));
    std::vector<const std::uint8_t*> runs(std::size_t(points) + 3);
    std::vector<int> columns(static_cast<std::size_t>(points));  // each chosen point's run start
    std::uint8_t nearest[kTile];
    for (int ty = 0; ty < tiles; ++ty)
        for (int tx = 0; tx < tiles; ++tx) {
            const Reach* xr = xReach.data() + std::size_t(tx) * points;
            const Reach* yr = yReach.data() + std::size_t(ty) * points;
            std::int64_t bound = INT64_MAX;
            for (int p = 0; p < points; ++p)
                bound = std::min(bound, std::int64_t(xr[p].most) * xr[p].most + std::int64_t(yr[p].most) * yr[p].most);
            chosen.clear();
            for (int p = 0; p < points; ++p) {
                const std::int64_t least =
                    std::int64_t(xr[p].least) * xr[p].least + std::int64_t(yr[p].least) * yr[p].least;
                if (least <= bound && least < saturation)
                    chosen.push_back(p);
            }
            const int x0 = tx * kTile, y0 = ty * kTile;
            for (std::size_t c = 0; c < chosen.size(); ++c)
                columns[c] = (x0 - s * px[chosen[c]]) & (n - 1);
            for (int y = y0; y < y0 + kTile; ++y) {
                int used = 0;
                for (std::size_t c = 0; c < chosen.size(); ++c) {
                    // Row offset y - s cy from the point is that column offset for rows.
                    const int a = cone.index[(y - s * py[chosen[c]]) & (n - 1)];
                    runs[used++] = cone.row[a] + columns[c];
                }
                while (used % 4 != 0)
                    runs[used++] = cone.saturated.data();
                nearestRow(runs.data(), used, nearest);
                std::uint32_t* line = t.pixels(layer) + std::size_t(y) * n + x0;
                for (int x = 0; x < kTile; ++x)
                    line[x] = (line[x] & mask) | (std::uint32_t(nearest[x]) << shift);
            }
        }
}

}  // namespace zirvane
