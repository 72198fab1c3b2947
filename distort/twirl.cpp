// distort/twirl.cpp — turns the disc of radius 128 around the centre by an
// angle that depends on the distance from the centre.
#include <algorithm>
#include <cmath>
#include <memory>

#include "distort/distort.h"
#include "distort/sampler.h"
#include "engine/core/exact_maths.h"
#include "engine/core/kept_tables.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"

namespace zirvane {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kOneOverPi = 0.3183098861837907;

// Each pixel's angle in 1/256 of a turn and its distance from the centre,
// held in single precision, and what is left of the radius 128 there. None of
// it depends on the amount, so it is worked out once. Mirrored pixels share
// dx * dx + dy * dy exactly, so the 65,536 pixels have only 8,256 distances
// (one per |dx| <= |dy| pair), and the turn, a cosine of the distance, is
// worked out once per distance, and only inside the disc.
constexpr int kDistances = 128 * 129 / 2;

struct TwirlGeometry {
    float angle[kPixels];
    float radius[kPixels];
    std::uint16_t distance[kPixels];
    float inside[kDistances];           // 128 - r, in single precision
    std::uint16_t turning[kDistances];  // the distances with inside >= 0
    int turningCount = 0;
    TwirlGeometry()
    {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int i = y * kSide + x;
                const double dx = x - 127.5;
                const double dy = y - 127.5;
                // dx is the first argument: angle 0 lies straight below the centre.
                angle[i] = float(maths::Atan2(dx, dy) * 128 * kOneOverPi);
                radius[i] = float(std::sqrt(dx * dx + dy * dy));
                const int ax = x < 128 ? 127 - x : x - 128;
                const int ay = y < 128 ? 127 - y : y - 128;
                const int lo = std::min(ax, ay), hi = std::max(ax, ay);
                distance[i] = std::uint16_t(hi * (hi + 1) / 2 + lo);
                inside[distance[i]] = float(128.0 - radius[i]);
            }
        }
        for (int d = 0; d < kDistances; ++d)
            if (inside[d] >= 0.0f)
                turning[turningCount++] = std::uint16_t(d);
    }
};

const TwirlGeometry& Geometry()
{
    static const TwirlGeometry geometry;
    return geometry;
}

// The sample positions of one amount, every pixel's column u and row v.
struct TwirlPositions {
    float u[kPixels], v[kPixels];
};

// The positions depend on the amount alone, and working them out (a sine and
// a cosine for every pixel) is four fifths of a twirl, so the last few
// amounts' positions are kept for a texture that twirls by one of them again:
// 512 KiB an amount.
KeptTables<int, TwirlPositions, 4>& Kept()
{
    static KeptTables<int, TwirlPositions, 4> kept;
    return kept;
}

// Works out the positions of `amount` row by row into `positions`, each row
// sampled from `source` into `out` as soon as it is out.
void TwirlWorkingOut(const Layer& source, int amount, TwirlPositions& positions, Layer& out)
{
    const TwirlGeometry& g = Geometry();
    const float strength = float((amount - 127.5) * 0.03125);
    const float direction = strength > 0 ? -1.0f : 1.0f;
    // The turn of every distance in 1/256 of a turn, a whole turn at the rim
    // and none outside the disc: 6,479 cosines, each worked out once for the
    // whole layer before the rows, with the distances shared out over threads.
    auto turns = std::make_unique<float[]>(kDistances);
    std::fill_n(turns.get(), kDistances, direction * 0.0f);
    ForBands(g.turningCount, [&](int first, int end) {
        double angles[kSide], cosines[kSide];
        for (int start = first; start < end; start += kSide) {
            const int n = std::min(kSide, end - start);
            for (int k = 0; k < n; ++k)
                angles[k] = double(g.inside[g.turning[start + k]]) * double(strength) * kTwoPi * 0.001953125;
            maths::SinCosRow(angles, n, nullptr, cosines);
            for (int k = 0; k < n; ++k)
                turns[g.turning[start + k]] = direction * float(cosines[k] * 128 + 128);
        }
    });
    // A sine and a cosine for every pixel: the rows are shared out over threads.
    ForRowBands([&](int firstRow, int endRow) {
        double angles[kSide], sines[kSide], cosines[kSide];
        for (int y = firstRow; y < endRow; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int i = y * kSide + x;
                angles[x] = double(float((double(g.angle[i]) + double(turns[g.distance[i]])) * kTwoPi * 0.00390625));
            }
            maths::SinCosRow(angles, kSide, sines, cosines);
            float* u = &positions.u[y * kSide];
            float* v = &positions.v[y * kSide];
            for (int x = 0; x < kSide; ++x) {
                const double r = double(g.radius[y * kSide + x]);
                u[x] = float(sines[x] * r + 128);
                v[x] = float(cosines[x] * r + 128);
            }
            BilinearSampleRow(source, u, v, &out[y * kSide]);
        }
    });
}

}  // namespace

void TwirlLayer(Engine& e, int layer, int amount)
{
    const Layer& source = e.pixels(layer);
    Layer& out = e.pixels(kScratchA);
    if (const std::shared_ptr<const TwirlPositions> kept = Kept().Find(amount)) {
        ForRowBands([&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
                BilinearSampleRow(source, &kept->u[y * kSide], &kept->v[y * kSide], &out[y * kSide]);
        });
    } else {
        std::shared_ptr<TwirlPositions> positions = Kept().Spare();
        TwirlWorkingOut(source, amount, *positions, out);
        Kept().Keep(amount, std::move(positions));
    }
    CopyLayerInRowBands(out, e.pixels(layer));
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Twirl, {layer, amount}));
}

}  // namespace zirvane
