// generators/fractal_plasma_at.cpp — fractal plasma at side N: the octaves'
// lattices stay in texels (step s pixels apart) on the same noise, and the
// cosine ramp is taken at each pixel's fractional offset in its block, a
// table of 2 s step entries in half pixels where 256 has step.
#include <array>
#include <vector>

#include "engine/core/exact_maths.h"
#include "engine/core/vector_clones.h"
#include "generators/generators.h"
#include "generators/generators_at.h"
#include "generators/octave_rows.h"

namespace zirvane {
namespace {

constexpr double kPi = 3.141592653589793;
using fractal::kOctaves;
using fractal::SumOctaveRow;

// One octave: for every pixel column (and, the lattice being square, every
// pixel row) its lattice point and ramp weight, and the lattice rows after
// the row pass with each one's difference to the next.
struct Octave {
    std::vector<int> point;
    std::vector<float> weight;
    std::vector<float> rows;        // lattice row k at k * N
    std::vector<float> difference;  // row k + 1 minus row k, wrapping
};

// The ramp (1 - cos(j pi / cell)) / 2 * 256, truncated, at offset j of a
// block of `cell` half pixels; j pi is rounded to double and then divided
// by the cell, as j pi / step at 256. The weight ramp / 256 is exact.
//
// Why floats give the fixed-point octave exactly: the lattice values are
// multiples of 65536 below 2^23, so ramp * (b - a) >> 8 never rounds and
// gives multiples of 256, as does a + weight * (b - a) in floats; between
// two such row values the column pass's ramp * (b - a) >> 8 again never
// rounds, and the seven octaves' sum stays below 2^24.
Octave MakeOctave(const std::uint8_t* noise, int step, float amplitude, int n, int s)
{
    Octave octave;
    const int lattice = kSide / step, cell = 2 * s * step;
    std::vector<double> angles(static_cast<std::size_t>(n)), cosines(angles.size());
    octave.point.resize(std::size_t(n));
    for (int x = 0; x < n; ++x) {
        const at::LatticePlace place = at::PlaceOn(x, s, cell, lattice);
        octave.point[x] = place.point;
        angles[x] = place.offset * kPi / cell;
    }
    maths::SinCosRow(angles.data(), n, nullptr, cosines.data());
    octave.weight.resize(std::size_t(n));
    for (int x = 0; x < n; ++x)
        octave.weight[x] = float(std::int32_t((1 - cosines[x]) * 0.5 * 256)) / 256;

    const float scale = amplitude / 256;
    std::vector<float> value(static_cast<std::size_t>(lattice) + 1);
    octave.rows.resize(std::size_t(lattice) * n);
    for (int k = 0; k < lattice; ++k) {
        for (int c = 0; c < lattice; ++c)
            value[c] = float(int(float(noise[k * lattice + c]) * scale) << 16);
        value[lattice] = value[0];
        float* row = &octave.rows[std::size_t(k) * n];
        for (int x = 0; x < n; ++x) {
            const float a = value[octave.point[x]], d = value[octave.point[x] + 1] - a;
            row[x] = a + octave.weight[x] * d;
        }
    }
    octave.difference.resize(octave.rows.size());
    for (int k = 0; k < lattice; ++k) {
        const float* a = &octave.rows[std::size_t(k) * n];
        const float* b = &octave.rows[std::size_t((k + 1) % lattice) * n];
        float* d = &octave.difference[std::size_t(k) * n];
        for (int x = 0; x < n; ++x)
            d[x] = b[x] - a[x];
    }
    return octave;
}

}  // namespace

void GenerateFractalPlasmaAt(LayersAt& t, int layer, int channel, int s3, int s2, int s1, int s0)
{
    const int n = t.side;
    // Every octave reads the same noise from position 0, the octave of step 2 the most of it.
    std::vector<std::uint8_t> noise(128 * 128);
    NoiseBytes(s3, s2, s1, s0, int(noise.size()), noise.data());
    std::vector<Octave> octaves;
    octaves.reserve(kOctaves);
    float amplitude = 128.0f;
    for (int step = 128; step >= 2; step /= 2, amplitude *= 0.5f)
        octaves.push_back(MakeOctave(noise.data(), step, amplitude, n, t.scale));

    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    std::array<const float*, kOctaves> a, d;
    std::array<float, kOctaves> w;
    for (int y = 0; y < n; ++y) {
        for (int o = 0; o < kOctaves; ++o) {
            const Octave& octave = octaves[o];
            const std::size_t k = std::size_t(octave.point[y]) * n;
            a[o] = octave.rows.data() + k;
            d[o] = octave.difference.data() + k;
            w[o] = octave.weight[y];
        }
        SumOctaveRow(t.pixels(layer) + std::size_t(y) * n, n, shift, mask, a, d, w);
    }
}

}  // namespace zirvane
