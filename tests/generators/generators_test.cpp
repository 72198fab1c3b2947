// The generators: noise and seed, reference pixels, and the fast paths
// against their plain definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "definitions/definitions.h"
#include "engine/core/kept_tables.h"
#include "engine/core/records.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"
#include "generators/generators.h"
#include "support/layers.h"
#include "support/records.h"
#include "support/replay_check.h"

namespace zirvane {
namespace {

using testing::At;
using testing::LastRecord;

int ChannelAt(const Engine& e, int layer, int channel, int x, int y)
{
    return int(testing::ChannelByte(At(e, layer, x, y), channel));
}

// Every pixel a different colour, top byte set, so a kept channel and a
// cleared top byte both show.
void FillPattern(Engine& e, int layer)
{
    testing::FillLayer(e, layer, 0);
    testing::SetTopBytes(e, layer);
}

struct Pixel {
    int x, y, value;
};

// ---- Noise and seed -------------------------------------------------------

TEST(Noise, ReferenceValuesAndBytes)
{
    struct Case {
        std::uint32_t seed;
        std::vector<int> values, bytes;
    };
    const Case cases[] = {
        {0, {111361, 106546, 61368, -64535, 35988, -24939}, {1, 50, 184, 233, 148, 149}},
        {0x12345678, {-103365, 111856, 31757, -36510, -133310, 48513}, {59, 240, 13, 98, 66, 129}},
    };
    Engine e;
    for (const Case& c : cases) {
        e.GlobalSeed = c.seed;
        for (int n = 0; n < 6; ++n) {
            EXPECT_EQ(NoiseRandom(e, n), c.values[n]) << "seed " << c.seed << " position " << n;
            EXPECT_EQ(NoiseByte(e, n), c.bytes[n]) << "seed " << c.seed << " position " << n;
        }
    }
}

TEST(Noise, StaysWithinItsRangeForExtremePositions)
{
    Engine e;
    e.GlobalSeed = 0xDEADBEEF;
    for (std::int32_t x : {INT32_MIN, INT32_MIN + 1, -1, INT32_MAX, 65535, 1 << 19}) {
        const std::int32_t v = NoiseRandom(e, x);
        EXPECT_LE(v, 173758);
        EXPECT_GE(v, -173758);
    }
}

TEST(Seed, RandomDrawSequenceAndFirstRandomize)
{
    Engine e;
    for (int expected : {346, 130, 10982, 1090, 11656, 7117})
        EXPECT_EQ(RandomDraw(e), expected);

    Engine fresh;
    RandomizeSeed(fresh);
    EXPECT_EQ(fresh.GlobalSeed, 8520026u);  // 346 + (130 << 16)
    const std::uint32_t first = fresh.GlobalSeed;
    RandomizeSeed(fresh);  // no tick in between: the draws still advance
    EXPECT_NE(fresh.GlobalSeed, first);
    EXPECT_EQ(fresh.GlobalSeed, 10982u + (1090u << 16));
}

TEST(Seed, TimerTickStirsOnlyTheStirValueAndRandomizeAddsIt)
{
    Engine e;
    e.GlobalSeed = 0x01020304;
    StirSeed(e);
    EXPECT_EQ(e.StirValue, (0u + 131231u) ^ 0x01020304u);
    EXPECT_EQ(e.GlobalSeed, 0x01020304u);
    StirSeed(e);
    EXPECT_EQ(e.StirValue, (((131231u) ^ 0x01020304u) + 131231u) ^ 0x01020304u);

    const std::uint32_t stir = e.StirValue;
    RandomizeSeed(e);
    EXPECT_EQ(e.GlobalSeed, 346u + stir + (130u << 16));
}

TEST(Seed, SeededGeneratorsInstallTheirSeedAndTicksChangeNothing)
{
    const std::function<void(Engine&)> runs[] = {
        [](Engine& e) { GenerateSubplasma(e, 0, 1, 16, 0xA1, 0xB2, 0xC3, 0xD4); },
        [](Engine& e) { GenerateFractalPlasma(e, 0, 1, 0xA1, 0xB2, 0xC3, 0xD4); },
        [](Engine& e) { GenerateCells(e, 0, 1, 20, 80, 0xA1, 0xB2, 0xC3, 0xD4); },
    };
    for (const auto& run : runs) {
        Engine a, b;
        run(a);
        EXPECT_EQ(a.GlobalSeed, 0xA1B2C3D4u);
        for (int tick = 0; tick < 5; ++tick)
            StirSeed(b);
        run(b);
        EXPECT_EQ(a.pixels(0), b.pixels(0));
    }
}

TEST(Seed, SeedBytesSplitMostSignificantFirst)
{
    EXPECT_EQ(SeedBytes(0x0A0B0C0D), (std::array<int, 4>{10, 11, 12, 13}));
}

// ---- Reference pixels -----------------------------------------------------

struct ReferenceCase {
    std::string name;
    std::function<void(Engine&)> run;  // draws channel `channel` of layer 0
    int channel;
    std::vector<Pixel> pixels;
};

TEST(Generators, ReferencePixels)
{
    const std::vector<Pixel> probes = {{0, 0, 0}, {128, 0, 0}, {64, 0, 0}, {100, 37, 0}, {255, 255, 0}, {13, 200, 0}};
    auto at = [&](std::vector<int> values) {
        std::vector<Pixel> p = probes;
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i].value = values[i];
        return p;
    };
    const ReferenceCase cases[] = {
        {"plasma 1x1", [](Engine& e) { GeneratePlasma(e, 0, 0, 1, 1, 0, 0); }, 0,
         {{0, 0, 127}, {64, 0, 190}, {32, 0, 171}, {64, 64, 253}, {192, 192, 1}, {128, 0, 127}}},
        // sin of the double 2 pi is slightly negative, sin of the double pi slightly positive.
        {"plasma 2x1", [](Engine& e) { GeneratePlasma(e, 0, 2, 2, 1, 0, 0); }, 2, {{128, 0, 126}, {64, 0, 127}}},
        {"subplasma 32", [](Engine& e) { GenerateSubplasma(e, 0, 0, 32, 0, 0, 0, 0); }, 0,
         at({0, 147, 183, 53, 5, 114})},
        {"subplasma 128", [](Engine& e) { GenerateSubplasma(e, 0, 1, 128, 0, 0, 0, 0); }, 1,
         at({0, 49, 25, 80, 1, 76})},
        {"fractal seed 0", [](Engine& e) { GenerateFractalPlasma(e, 0, 0, 0, 0, 0, 0); }, 0,
         at({0, 95, 59, 99, 2, 91})},
        {"fractal seed 8520026",
         [](Engine& e) {
             const auto s = SeedBytes(8520026);
             GenerateFractalPlasma(e, 0, 2, s[0], s[1], s[2], s[3]);
         },
         2, at({131, 159, 153, 128, 130, 114})},
        {"cells 14 at 100", [](Engine& e) { GenerateCells(e, 0, 0, 14, 100, 0, 0, 0, 0); }, 0,
         {{0, 0, 160}, {128, 0, 236}, {64, 0, 90}, {100, 37, 206}, {255, 255, 164}, {13, 200, 234},
          // the first three points themselves
          {1, 50, 0}, {184, 233, 0}, {148, 149, 0}}},
        {"envmap size 0", [](Engine& e) { GenerateEnvmap(e, 0, 1, 1, 0); }, 1,
         {{128, 128, 255}, {200, 128, 139}, {160, 160, 182}, {228, 128, 94}, {128, 0, 50}, {0, 0, 0}}},
        {"envmap size 128", [](Engine& e) { GenerateEnvmap(e, 0, 1, 0, 128); }, 0, {{200, 128, 67}, {160, 160, 137}}},
        {"envmap size 255", [](Engine& e) { GenerateEnvmap(e, 0, 1, 2, 255); }, 2, {{200, 128, 0}, {160, 160, 92}}},
    };
    for (const ReferenceCase& c : cases) {
        Engine e;
        c.run(e);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(ChannelAt(e, 0, c.channel, p.x, p.y), p.value) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(Envmap, NormalIsGreyOverTheWholePixel)
{
    const Pixel cases[] = {{128, 128, 255}, {200, 128, 111}, {128, 200, 111}, {160, 160, 164},
                           {228, 128, 55},  {128, 0, 0},     {0, 0, 0}};
    Engine e;
    FillPattern(e, 1);
    GenerateEnvmap(e, 1, 0, 2, 77);  // channel and size do not matter for "Normal"
    for (const Pixel& p : cases)
        EXPECT_EQ(At(e, 1, p.x, p.y), std::uint32_t(p.value) * 0x010101u) << p.x << "," << p.y;
}

TEST(Envmap, UnknownTypeLeavesPixelsButIsShownAndRecorded)
{
    Engine e;
    FillPattern(e, 2);
    const Layer before = e.pixels(2);
    GenerateEnvmap(e, 2, 7, 1, 30);
    EXPECT_EQ(e.pixels(2), before);
    EXPECT_EQ(e.FilterCount, 1);
    EXPECT_EQ(LastRecord(e), (MakeRecord(Opcode::Envmap, {2, 7, 1, 30})));
}

TEST(FractalPlasma, RangeOverTheLayerAndCosineRamp)
{
    Engine e;
    GenerateFractalPlasma(e, 0, 0, 0, 0, 0, 0);
    int low = 255, high = 0;
    for (std::uint32_t p : e.pixels(0)) {
        low = std::min(low, int(p >> 16));
        high = std::max(high, int(p >> 16));
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 211);

    const auto ramp8 = CosineRamp(8);
    EXPECT_EQ(std::vector<int>(ramp8.begin(), ramp8.begin() + 8), (std::vector<int>{0, 9, 37, 79, 127, 176, 218, 246}));
    EXPECT_EQ(CosineRamp(2)[1], 127);
    EXPECT_EQ(CosineRamp(1)[0], 0);
    EXPECT_EQ(CosineRamp(128)[64], 127);
}

TEST(FractalPlasma, NeverExceeds247)
{
    for (std::uint32_t seed : {1u, 0xFFFFFFFFu, 0x80000000u, 12345u}) {
        Engine e;
        const auto s = SeedBytes(seed);
        GenerateFractalPlasma(e, 0, 1, s[0], s[1], s[2], s[3]);
        for (std::uint32_t p : e.pixels(0))
            ASSERT_LE((p >> 8) & 0xFF, 247u) << "seed " << seed;
    }
}

TEST(Subplasma, CubicPassesThroughItsMiddlePoints)
{
    EXPECT_EQ(CubicInterpolate(32, 0, 10.5f, 20.25f, 200.0f, 3.0f), 20.25f);
    EXPECT_EQ(CubicInterpolate(32, 32, 10.5f, 20.25f, 200.0f, 3.0f), 200.0f);
    // Not clamped: a steep neighbour makes the curve overshoot.
    EXPECT_GT(CubicInterpolate(4, 2, 0.0f, 254.0f, 254.0f, 0.0f), 254.0f);
}

TEST(Subplasma, Size128UsesFourLatticePoints)
{
    Engine e;
    e.GlobalSeed = 0x5555AAAA;
    const int expected[] = {NoiseByte(e, 0), NoiseByte(e, 1), NoiseByte(e, 2), NoiseByte(e, 3)};
    GenerateSubplasma(e, 0, 0, 128, 0x55, 0x55, 0xAA, 0xAA);
    const Pixel lattice[] = {{0, 0, expected[0]}, {128, 0, expected[1]}, {0, 128, expected[2]}, {128, 128, expected[3]}};
    for (const Pixel& p : lattice)
        // lattice value = byte * 255 / 256, truncated
        EXPECT_EQ(ChannelAt(e, 0, 0, p.x, p.y), p.value * 255 / 256) << p.x << "," << p.y;
}

TEST(Subplasma, BlockSizeZeroDoesNothing)
{
    Engine e;
    FillPattern(e, 3);
    const Layer before = e.pixels(3);
    e.GlobalSeed = 99;
    GenerateSubplasma(e, 3, 0, 0, 1, 2, 3, 4);
    EXPECT_EQ(e.pixels(3), before);
    EXPECT_EQ(e.FilterCount, 0);
    EXPECT_EQ(e.GlobalSeed, 99u);
}

TEST(Cells, StrengthZeroAndCountZero)
{
    Engine e;
    GenerateCells(e, 0, 0, 5, 0, 1, 2, 3, 4);
    for (std::uint32_t p : e.pixels(0))
        ASSERT_EQ(p >> 16, 0u);
    GenerateCells(e, 0, 1, 0, 100, 1, 2, 3, 4);  // possible only in a record
    for (std::uint32_t p : e.pixels(0))
        ASSERT_EQ((p >> 8) & 0xFF, 255u);
}

TEST(Cells, FarFromEveryPointIs255AndTwinPointsChangeNothing)
{
    // With seed 0 and one point at (1, 50): a pixel at offset (65, 0) is 65 * 3.90625 = 253.9;
    // offset (66, 0) is over 255.
    Engine e;
    GenerateCells(e, 0, 0, 1, 100, 0, 0, 0, 0);
    EXPECT_EQ(ChannelAt(e, 0, 0, 66, 50), 253);
    EXPECT_EQ(ChannelAt(e, 0, 0, 67, 50), 255);
    EXPECT_EQ(ChannelAt(e, 0, 0, 1 - 66 + 256, 50), 255);  // wrapped across the left edge
    EXPECT_EQ(ChannelAt(e, 0, 0, 1, 50 + 128), 255);
}

// ---- The tabled and fused paths against the plain per-pixel definitions ----

TEST(Envmap, EverySizeMatchesThePerPixelFormula)
{
    // Each size twice: the first works its spot out, the second takes it as kept.
    ForgetKeptTables();
    Engine e;
    for (int size = 0; size < 256; ++size) {
        const double slope = double(float(double(size) / 256 + 0.8)) * 2;
        for (const char* time : {"first", "kept"}) {
            GenerateEnvmap(e, 0, 1, 1, size);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    const double d = std::sqrt(double((x - 128) * (x - 128) + (y - 128) * (y - 128)));
                    const int v = std::clamp(int(255 - d * slope), 0, 255);
                    ASSERT_EQ(ChannelAt(e, 0, 1, x, y), v) << "size " << size << " (" << time << ") at " << x << "," << y;
                }
        }
    }
}

TEST(Cells, OnePointIsTheConeAtEveryStrength)
{
    for (int strength : {0, 1, 3, 37, 99, 100, 128, 200, 254, 255}) {
        Engine e;
        GenerateCells(e, 0, 2, 1, strength, 0, 0, 0, 0);  // one point, at (1, 50)
        const float factor = float(double(strength) / 256 * 10);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // offsets wrap to -128..127
                const int dx = ((x - 1 + 128) & 255) - 128, dy = ((y - 50 + 128) & 255) - 128;
                const float d = std::min(float(std::sqrt(double(dx * dx + dy * dy)) * factor), 255.0f);
                ASSERT_EQ(ChannelAt(e, 0, 2, x, y), int(d)) << "strength " << strength << " at " << x << "," << y;
            }
    }
}

// Points taken row by row and cone rows that lower nothing skipped give the
// values of every point stamping its whole cone in turn, in ScratchA and in
// the channel; the other channels keep their bytes.
TEST(Cells, EqualsItsDefinition)
{
    // Strengths 100 and 255 come again: the later cases take their cones as kept.
    ForgetKeptTables();
    struct Case { int count, strength; std::uint32_t seed; };
    for (const Case c : {Case{1, 100, 0}, Case{14, 100, 0}, Case{14, 0, 7}, Case{100, 255, 0x12345678},
                         Case{100, 37, 1}, Case{255, 255, 0xFFFFFFFF}, Case{255, 30, 0xA1B2C3D4}, Case{255, 1, 5},
                         Case{0, 100, 3}}) {
        Engine e;
        testing::FillMixed(e, 1, c.seed);
        const Layer before = e.pixels(1);
        const int channel = c.count % 3;
        const auto [s3, s2, s1, s0] = SeedBytes(c.seed);
        GenerateCells(e, 1, channel, c.count, c.strength, s3, s2, s1, s0);
        Layer nearest, expected;
        CellsNearest(e, c.count, c.strength, nearest);
        for (int i = 0; i < kPixels; ++i)
            expected[i] = (before[i] & ChannelMask(channel)) | nearest[i] << ChannelShift(channel);
        EXPECT_EQ(e.pixels(kScratchA), nearest) << c.count << " points at strength " << c.strength;
        EXPECT_EQ(e.pixels(1), expected) << c.count << " points at strength " << c.strength;
    }
}

// Subplasma as its field is defined: filled, then rows and columns updated in place.
std::vector<float> SubplasmaField(const Engine& e, int step)
{
    std::vector<float> f(kPixels, 0.0f);
    int n = 0;
    for (int r = 0; r < kSide; r += step)
        for (int c = 0; c < kSide; c += step)
            f[r * kSide + c] = float(NoiseByte(e, n++)) * (255.0f / 256);
    const int grid = 255 - (step - 1);
    for (int r = 0; r < kSide; r += step)
        for (int x = 1; x < kSide; ++x) {
            const int x0 = x & grid;
            float* row = &f[r * kSide];
            row[x] = CubicInterpolate(step, x & (step - 1), row[(x0 - step) & 255], row[x0],
                                      row[(x0 + step) & 255], row[(x0 + 2 * step) & 255]);
        }
    for (int y = 1; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int y0 = y & grid;
            auto at = [&](int row) { return f[(row & 255) * kSide + x]; };
            f[y * kSide + x] =
                CubicInterpolate(step, y & (step - 1), at(y0 - step), at(y0), at(y0 + step), at(y0 + 2 * step));
        }
    return f;
}

TEST(Subplasma, EverySizeMatchesTheFieldDefinition)
{
    for (std::uint32_t seed : {0u, 0x0A0B0C0Du, 0xFFFFFFFFu})
        for (int step : {1, 2, 4, 8, 16, 32, 64, 128}) {
            Engine e;
            const auto s = SeedBytes(seed);
            GenerateSubplasma(e, 0, 0, step, s[0], s[1], s[2], s[3]);
            const std::vector<float> f = SubplasmaField(e, step);
            for (int i = 0; i < kPixels; ++i)
                ASSERT_EQ(int(e.pixels(0)[i] >> 16), std::clamp(int(f[i]), 0, 255))
                    << "seed " << seed << " size " << step << " pixel " << i;
        }
}

TEST(Subplasma, CubicTermsAreHeldInSinglePrecision)
{
    // The cubic as written out term by term, each named term a float.
    auto cubic = [](int step, int t, float p0, float p1, float p2, float p3) {
        const float s = float(t) / float(step);
        const float p = float((double(p3) - p2) - (double(p0) - p1));
        const float q = float((double(p0) - p1) - p);
        const float r = p2 - p0;
        const float s2 = s * s;
        return float(double(p) * s2 * s + double(q) * s2 + double(r) * s + p1);
    };
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return float(int(state >> 8) % 30000) / 97.0f - 40.0f;
    };
    for (int i = 0; i < 20000; ++i) {
        const int step = 4 << (i % 6), t = int(state % std::uint32_t(step));
        const float p0 = next(), p1 = next(), p2 = next(), p3 = next();
        ASSERT_EQ(CubicInterpolate(step, t, p0, p1, p2, p3), cubic(step, t, p0, p1, p2, p3)) << i;
    }
}

TEST(FractalPlasma, EqualsTheSumOfItsOctaves)
{
    for (std::uint32_t seed : {0u, 8520026u, 0xFFFFFFFFu, 0x13579BDFu}) {
        Engine e;
        const auto s = SeedBytes(seed);
        GenerateFractalPlasma(e, 0, 1, s[0], s[1], s[2], s[3]);
        Layer sum{}, octave{};
        float amplitude = 128.0f;
        for (int step = 128; step > 0; step /= 2, amplitude *= 0.5f) {
            FractalOctave(e, octave, step, amplitude);
            for (int i = 0; i < kPixels; ++i)
                sum[i] += octave[i];
        }
        for (int i = 0; i < kPixels; ++i)
            ASSERT_EQ((e.pixels(0)[i] >> 8) & 0xFF, sum[i] >> 16) << "seed " << seed << " pixel " << i;
    }
}

TEST(Noise, BytesInBulkEqualTheHash)
{
    for (std::uint32_t seed : {0u, 0x80000000u, 0xFFFFFFFFu, 0x2468ACE0u}) {
        Engine e;
        e.GlobalSeed = seed;
        std::vector<std::uint8_t> bytes(20000);
        NoiseBytes(e, int(bytes.size()), bytes.data());
        for (int n = 0; n < int(bytes.size()); ++n)
            ASSERT_EQ(bytes[n], NoiseByte(e, n)) << "seed " << seed << " position " << n;
    }
}

// ---- Top byte, seeds in a replayed list, block sizes ----------------------
// What every operation records, changes, replays and previews is held by the
// table of every dispatch row (tests/engine/operations_test.cpp).

TEST(Generators, ClearTheTopByteOfEveryPixel)
{
    const std::function<void(Engine&, int channel)> runs[] = {
        [](Engine& e, int c) { GeneratePlasma(e, 2, c, 3, 4, 10, 20); },
        [](Engine& e, int c) { GenerateSubplasma(e, 2, c, 8, 1, 2, 3, 4); },
        [](Engine& e, int c) { GenerateFractalPlasma(e, 2, c, 1, 2, 3, 4); },
        [](Engine& e, int c) { GenerateCells(e, 2, c, 9, 60, 1, 2, 3, 4); },
        [](Engine& e, int c) { GenerateEnvmap(e, 2, 1, c, 40); },
    };
    for (std::size_t i = 0; i < std::size(runs); ++i)
        for (int channel = 0; channel < 3; ++channel) {
            Engine e;
            FillPattern(e, 2);
            runs[i](e, channel);
            for (std::uint32_t p : e.pixels(2))
                ASSERT_EQ(p >> 24, 0u) << "generator " << i << " channel " << channel;
        }
}

// Several seeded generators in a row, with a new seed drawn between them:
// each replayed record installs its own seed.
TEST(Generators, SeededRecordsInARowReplayEachWithItsOwnSeed)
{
    Engine live;
    GenerateCells(live, 1, 1, 20, 40, 1, 1, 1, 1);
    RandomizeSeed(live);
    const auto s = SeedBytes(live.GlobalSeed);
    GenerateSubplasma(live, 1, 2, 16, s[0], s[1], s[2], s[3]);
    GenerateFractalPlasma(live, 1, 0, 5, 5, 5, 5);
    ExpectReplayEqualsLive(live);
}

TEST(Generators, SubplasmaBlockSizesAReplayedRecordMayHold)
{
    const struct {
        int size;
        bool runs;
    } cases[] = {{0, true},  {1, true},   {2, true},    {4, true},   {8, true},   {128, true},
                 {3, false}, {6, false},  {12, false},  {129, false}, {192, false}, {255, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(RunnableRow(MakeRecord(Opcode::Subplasma, {0, 0, c.size})) != nullptr, c.runs)
            << "size " << c.size;
        // What runs live loads back the same; 0 draws and records nothing, live or loaded.
        if (c.runs && c.size != 0) {
            Engine live;
            GenerateSubplasma(live, 1, 2, c.size, 0x12, 0x34, 0x56, 0x78);
            ExpectReplayEqualsLive(live, "size " + std::to_string(c.size));
        }
    }
}

}  // namespace
}  // namespace zirvane
