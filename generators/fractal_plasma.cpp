// generators/fractal_plasma.cpp — eight octaves of value noise in 16.16 fixed
// point, each joined by a cosine ramp, the step and amplitude halving each time.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/exact_maths.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"
#include "generators/generators.h"
#include "generators/octave_rows.h"

namespace zirvane {
namespace {

constexpr double kPi = 3.141592653589793;

// The lattice rows of one octave after the row pass, held in floats. The
// lattice values are multiples of 65536, so the shift of the row pass never
// rounds and gives multiples of 256 below 2^23; weight = ramp / 256 is exact,
// and the float a + weight * (b - a) is that same integer.
template <int Step>
void ExactRowsOf(const std::uint8_t* noise, float amplitude, const float* weight, float* rows, int firstK, int endK)
{
    constexpr int lattice = kSide / Step;
    const float scale = amplitude / 256;
    std::array<float, lattice + 1> value;
    for (int k = firstK; k < endK; ++k) {
        for (int c = 0; c < lattice; ++c)
            value[c] = float(int(float(noise[k * lattice + c]) * scale) << 16);
        value[lattice] = value[0];
        float* row = rows + k * kSide;
        for (int c = 0; c < lattice; ++c) {
            const float a = value[c], d = value[c + 1] - a;
            for (int t = 0; t < Step; ++t)
                row[c * Step + t] = a + weight[t] * d;
        }
    }
}

// Lattice rows firstK..endK-1 of one octave.
void ExactRows(const std::uint8_t* noise, int step, float amplitude, const float* weight, float* rows, int firstK,
               int endK)
{
    switch (step) {
    case 128: return ExactRowsOf<128>(noise, amplitude, weight, rows, firstK, endK);
    case 64: return ExactRowsOf<64>(noise, amplitude, weight, rows, firstK, endK);
    case 32: return ExactRowsOf<32>(noise, amplitude, weight, rows, firstK, endK);
    case 16: return ExactRowsOf<16>(noise, amplitude, weight, rows, firstK, endK);
    case 8: return ExactRowsOf<8>(noise, amplitude, weight, rows, firstK, endK);
    case 4: return ExactRowsOf<4>(noise, amplitude, weight, rows, firstK, endK);
    default: return ExactRowsOf<2>(noise, amplitude, weight, rows, firstK, endK);
    }
}

using fractal::kOctaves;
using fractal::SumOctaveRow;

}  // namespace

std::array<std::int32_t, 128> CosineRamp(int step)
{
    std::array<std::int32_t, 128> ramp{};
    const int entries = step < 128 ? step : 128;
    double angles[128] = {}, cosines[128];
    for (int j = 0; j < entries; ++j)
        angles[j] = j * kPi / step;
    maths::SinCosRow(angles, entries, nullptr, cosines);
    for (int j = 0; j < entries; ++j)
        // The cosine of the double nearest pi/2 is slightly positive: the middle entry is 127.
        ramp[j] = std::int32_t((1 - cosines[j]) * 0.5 * 256);
    return ramp;
}

// The octaves are defined as fixed-point passes over whole buffers, summed
// (FractalOctave in definitions/); this works out the same integers in floats,
// a row of the layer at a time, with no scratch buffer.
void GenerateFractalPlasma(Engine& e, int layer, int channel, int s3, int s2, int s1, int s0)
{
    InstallSeed(e, s3, s2, s1, s0);
    // Every octave reads the same noise sequence from position 0; the octave
    // of step 2 reads the most of it that counts. The octave of step 1 has
    // amplitude 1: every lattice value truncates to 0 and it adds nothing.
    struct Octave {
        int step;
        std::array<float, 128> weight;
        std::vector<float> rows;        // the lattice rows, row k at field row k * step
        std::vector<float> difference;  // row k + 1 minus row k, wrapping
    };
    // Kept from call to call on each thread: half a megabyte allocated afresh
    // came back from the system as new pages each time, and their faults cost
    // twice the operation's arithmetic.
    struct Scratch {
        std::vector<std::uint8_t> noise = std::vector<std::uint8_t>(128 * 128);
        std::array<Octave, kOctaves> octaves;
    };
    thread_local Scratch scratch;
    std::vector<std::uint8_t>& noise = scratch.noise;
    // The noise, the lattice rows and their differences: each part depends on
    // the one before alone, and each is shared out in its turn.
    ForLightBands(int(noise.size()), [&](int first, int end) { NoiseBytesBetween(e, first, end, noise.data()); });
    std::array<Octave, kOctaves>& octaves = scratch.octaves;
    std::array<float, kOctaves> amplitudes;
    int latticeRows = 0;  // of every octave, one after another
    float amplitude = 128.0f;
    for (int o = 0, step = 128; o < kOctaves; ++o, step /= 2, amplitude *= 0.5f) {
        Octave& octave = octaves[o];
        octave.step = step;
        amplitudes[o] = amplitude;
        const std::array<std::int32_t, 128> ramp = CosineRamp(step);
        for (int t = 0; t < step; ++t)
            octave.weight[t] = float(ramp[t]) / 256;
        octave.rows.resize(std::size_t(kPixels / step));
        octave.difference.resize(octave.rows.size());
        latticeRows += kSide / step;
    }
    // Lattice row r of them all: the octave and its row k.
    auto forLatticeRows = [&](const std::function<void(Octave&, int o, int k)>& work) {
        ForLightBands(latticeRows, [&](int first, int end) {
            int o = 0, start = 0;
            for (int r = first; r < end; ++r) {
                while (r >= start + kSide / octaves[o].step)
                    start += kSide / octaves[o++].step;
                work(octaves[o], o, r - start);
            }
        });
    };
    forLatticeRows([&](Octave& octave, int o, int k) {
        ExactRows(noise.data(), octave.step, amplitudes[o], octave.weight.data(), octave.rows.data(), k, k + 1);
    });
    forLatticeRows([](Octave& octave, int, int k) {
        const int lattice = kSide / octave.step;
        const float* a = octave.rows.data() + k * kSide;
        const float* b = octave.rows.data() + ((k + 1) % lattice) * kSide;
        float* d = octave.difference.data() + k * kSide;
        for (int x = 0; x < kSide; ++x)
            d[x] = b[x] - a[x];
    });

    const int shift = ChannelShift(channel);
    const std::uint32_t mask = ChannelMask(channel);
    Layer& out = e.pixels(layer);
    // Each row reads only the octaves' rows: the rows are shared out.
    ForLightRowBands([&](int firstRow, int endRow) {
        std::array<const float*, kOctaves> a, d;
        std::array<float, kOctaves> w;
        for (int y = firstRow; y < endRow; ++y) {
            for (int o = 0; o < kOctaves; ++o) {
                const Octave& octave = octaves[o];
                const int k = y / octave.step;
                a[o] = octave.rows.data() + k * kSide;
                d[o] = octave.difference.data() + k * kSide;
                w[o] = octave.weight[y & (octave.step - 1)];
            }
            SumOctaveRow(out.data() + y * kSide, kSide, shift, mask, a, d, w);
        }
    });

    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::FractalPlasma, {layer, channel, 0, s3, s2, s1, s0, 0}));
}

}  // namespace zirvane
