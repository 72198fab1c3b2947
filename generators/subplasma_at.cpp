// generators/subplasma_at.cpp — subplasma at side N: the lattice stays
// blockSize texels apart (blockSize * s pixels), drawn from the same noise,
// and its four-point cubic is taken at each pixel's fractional offset between
// lattice points, first along the lattice rows and then down every column.
#include <array>
#include <vector>

#include "generators/cubic_terms.h"
#include "generators/generators.h"
#include "generators/generators_at.h"

namespace zirvane {

using namespace cubic;

void GenerateSubplasmaAt(LayersAt& t, int layer, int channel, int blockSize, int s3, int s2, int s1, int s0)
{
    // As at 256: any size but a power of two up to 128 draws nothing.
    if (blockSize <= 0 || blockSize > 128 || (blockSize & (blockSize - 1)) != 0)
        return;
    const int n = t.side, s = t.scale;
    const int lattice = kSide / blockSize;
    const int cell = 2 * s * blockSize;  // one block in half pixels
    std::vector<std::uint8_t> noise(std::size_t(lattice) * lattice);
    NoiseBytes(s3, s2, s1, s0, int(noise.size()), noise.data());
    const float scale = 255.0f / 256;

    // Each pixel column's lattice point and powers; the rows use the same
    // places, the lattice being square.
    std::vector<int> point(static_cast<std::size_t>(n));
    std::vector<Powers> powers(static_cast<std::size_t>(n));
    for (int x = 0; x < n; ++x) {
        const at::LatticePlace place = at::PlaceOn(x, s, cell, lattice);
        point[x] = place.point;
        powers[x] = PowersAt(cell, place.offset);
    }

    // The lattice rows at every pixel column.
    std::vector<float> rows(std::size_t(lattice) * n);
    std::vector<CubicTerms> terms(static_cast<std::size_t>(lattice));
    std::vector<float> values(static_cast<std::size_t>(lattice));
    for (int k = 0; k < lattice; ++k) {
        for (int c = 0; c < lattice; ++c)
            values[c] = float(noise[std::size_t(k) * lattice + c]) * scale;
        for (int c = 0; c < lattice; ++c)
            terms[c] = Terms(values[(c + lattice - 1) % lattice], values[c], values[(c + 1) % lattice],
                             values[(c + 2) % lattice]);
        float* row = &rows[std::size_t(k) * n];
        for (int x = 0; x < n; ++x) {
            const Powers& at = powers[x];
            row[x] = Evaluate(terms[point[x]], at.s, at.s2, at.s3);
        }
    }

    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    // The terms of one band of rows (the rows between two lattice rows), one
    // array per term so that the rows vectorise.
    std::vector<double> bandP(static_cast<std::size_t>(n)), bandQ(bandP.size()), bandR(bandP.size()),
        bandP1(bandP.size());
    int band = -1;
    for (int y = 0; y < n; ++y) {
        if (point[y] != band) {
            band = point[y];
            const float* r0 = &rows[std::size_t((band + lattice - 1) % lattice) * n];
            const float* r1 = &rows[std::size_t(band) * n];
            const float* r2 = &rows[std::size_t((band + 1) % lattice) * n];
            const float* r3 = &rows[std::size_t((band + 2) % lattice) * n];
            for (int x = 0; x < n; ++x) {
                const CubicTerms c = Terms(r0[x], r1[x], r2[x], r3[x]);
                bandP[x] = c.p, bandQ[x] = c.q, bandR[x] = c.r, bandP1[x] = c.p1;
            }
        }
        const Powers at = powers[y];
        std::uint32_t* line = t.pixels(layer) + std::size_t(y) * n;
        for (int x = 0; x < n; ++x) {
            int v = int(Evaluate({bandP[x], bandQ[x], bandR[x], bandP1[x]}, at.s, at.s2, at.s3));
            v = v > 255 ? 255 : v < 0 ? 0 : v;
            line[x] = (line[x] & mask) | (std::uint32_t(v) << shift);
        }
    }
}

}  // namespace zirvane
