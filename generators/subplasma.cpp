// generators/subplasma.cpp — value noise on a square lattice joined by a
// four-point cubic, first along the lattice rows and then down every column.
// The curve is CubicInterpolate (definitions/), worked out here from terms
// shared along a row or band of rows.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "generators/cubic_terms.h"
#include "generators/generators.h"

namespace zirvane {

using namespace cubic;

namespace {

// Rows firstRow..endRow-1 from the lattice rows, each band of rows between two
// lattice rows from the terms of the four around it.
void SubplasmaRows(const std::array<float, kSide>* rows, int lattice, int step, const Powers* powers, int shift,
                   std::uint32_t mask, std::uint32_t* out, int firstRow, int endRow)
{
    auto put = [out, shift, mask](int y, const float* values) {
        std::uint32_t* line = out + y * kSide;
        for (int x = 0; x < kSide; ++x) {
            int v = int(values[x]);
            v = v > 255 ? 255 : v < 0 ? 0 : v;
            line[x] = (line[x] & mask) | (std::uint32_t(v) << shift);
        }
    };
    // The terms of one band of rows, one array per term so that the rows vectorise.
    std::array<double, kSide> bandP, bandQ, bandR, bandP1;
    std::array<float, kSide> values;
    for (int y = firstRow; y < endRow;) {
        const int k = y / step;
        const float* r0 = rows[(k + lattice - 1) % lattice].data();
        const float* r1 = rows[k].data();
        const float* r2 = rows[(k + 1) % lattice].data();
        const float* r3 = rows[(k + 2) % lattice].data();
        for (int x = 0; x < kSide; ++x) {
            const CubicTerms terms = Terms(r0[x], r1[x], r2[x], r3[x]);
            bandP[x] = terms.p, bandQ[x] = terms.q, bandR[x] = terms.r, bandP1[x] = terms.p1;
        }
        const int end = std::min(endRow, (k + 1) * step);
        for (; y < end; ++y) {
            const int t = y - k * step;
            if (t == 0) {
                put(y, r1);  // t = 0 gives the lattice row back
                continue;
            }
            const Powers at = powers[t];
            for (int x = 0; x < kSide; ++x)
                values[x] = Evaluate({bandP[x], bandQ[x], bandR[x], bandP1[x]}, at.s, at.s2, at.s3);
            put(y, values.data());
        }
    }
}

}  // namespace

void GenerateSubplasma(Engine& e, int layer, int channel, int blockSize, int s3, int s2, int s1, int s0)
{
    // 0 is what a record may hold; any size but a power of two up to 128
    // would not tile the lattice.
    if (blockSize <= 0 || blockSize > 128 || (blockSize & (blockSize - 1)) != 0)
        return;
    InstallSeed(e, s3, s2, s1, s0);

    const int step = blockSize;
    const int lattice = kSide / step;  // lattice points along each side
    std::vector<std::uint8_t> noise(std::size_t(lattice * lattice));
    NoiseBytes(e, int(noise.size()), noise.data());
    const float scale = 255.0f / 256;

    // Only the lattice rows of the field are kept: every other row is read
    // from them alone, so it goes straight to the layer.
    std::vector<std::array<float, kSide>> rows(static_cast<std::size_t>(lattice));
    std::vector<Powers> powers(static_cast<std::size_t>(step));
    for (int t = 0; t < step; ++t)
        powers[t] = PowersAt(step, t);
    for (int k = 0; k < lattice; ++k) {
        std::array<float, kSide>& row = rows[k];
        row.fill(0);
        for (int c = 0; c < lattice; ++c)
            row[c * step] = float(noise[k * lattice + c]) * scale;
        // Column 0 is a lattice column; the others read only lattice columns,
        // which a t of 0 gives back unchanged.
        for (int x0 = 0; x0 < kSide; x0 += step) {
            const CubicTerms terms = Terms(row[(x0 - step) & 255], row[x0], row[(x0 + step) & 255],
                                           row[(x0 + 2 * step) & 255]);
            for (int t = 1; t < step; ++t)
                row[x0 + t] = Evaluate(terms, powers[t].s, powers[t].s2, powers[t].s3);
        }
    }

    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    Layer& out = e.pixels(layer);
    // Each row reads only the lattice rows: the rows are shared out.
    ForLightRowBands([&](int firstRow, int endRow) {
        SubplasmaRows(rows.data(), lattice, step, powers.data(), shift, mask, out.data(), firstRow, endRow);
    });

    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Subplasma, {layer, channel, blockSize, s3, s2, s1, s0, 0}));
}

}  // namespace zirvane
