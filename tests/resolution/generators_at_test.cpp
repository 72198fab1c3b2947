// The generators' kernels at side N against their definitions at N, and
// against the 256 render scaled up, which a render at N must not be.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/resolution.h"
#include "engine/replay/dispatch.h"
#include "generators/generators.h"
#include "generators/generators_at.h"
#include "support/random_records.h"
#include "tools/resolution/measure.h"
#include "tools/resolution/reference_render.h"

namespace zirvane {
namespace {

// Bytes in every channel and in the top byte, which a channel generator
// clears: a kernel that keeps the wrong bits, or writes the wrong channel,
// shows.
void FillUnrelated(LayersAt& t)
{
    for (int layer = 0; layer < kLayerCount; ++layer) {
        std::uint32_t* p = t.pixels(layer);
        for (std::size_t i = 0; i < t.count(); ++i)
            p[i] = std::uint32_t(i) * 2654435761u + 0x9E3779B9u * std::uint32_t(layer + 1);
    }
}

std::vector<std::uint8_t> RandomPicture(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(kPictureBytes);
    for (std::uint8_t& b : bytes)
        b = std::uint8_t(random());
    return bytes;
}

struct GeneratorCase {
    std::string name;
    std::function<void(LayersAt&)> kernel, definition;
    bool at1024 = false;  // the definitions are slow: a few cases at 1024
};

std::vector<GeneratorCase> Cases()
{
    std::vector<GeneratorCase> cases;
    // channel, x sines, y sines, x shift, y shift: the defaults, the page's
    // heaviest, odd shifts, no sines along an axis, and what only a record holds.
    for (const std::array<int, 6>& row : std::vector<std::array<int, 6>>{
             {0, 1, 1, 0, 0, 1}, {2, 10, 10, 255, 255, 1}, {1, 3, 5, 17, 200, 0}, {0, 0, 7, 0, 9, 0},
             {1, 255, 1, 128, 3, 0}, {2, 4, 255, 1, 254, 0}}) {
        const int c = row[0], xc = row[1], yc = row[2], xs = row[3], ys = row[4], big = row[5];
        cases.push_back({"plasma " + std::to_string(xc) + "x" + std::to_string(yc) + " shift " +
                             std::to_string(xs) + "," + std::to_string(ys),
                         [=](LayersAt& t) { GeneratePlasmaAt(t, 1, c, xc, yc, xs, ys); },
                         [=](LayersAt& t) { PlasmaAt(t, 1, c, xc, yc, xs, ys); }, big == 1});
    }
    // Every block size the lattice takes, 0 and 3, which draw nothing, and 255.
    for (const int block : {1, 2, 4, 8, 16, 32, 64, 128, 0, 3, 255})
        for (const std::array<int, 5>& row :
             std::vector<std::array<int, 5>>{{0, 0, 0, 0, 0}, {1, 0x9A, 0x00, 0x91, 0xBA}, {2, 255, 255, 255, 255}}) {
            const int c = row[0], s3 = row[1], s2 = row[2], s1 = row[3], s0 = row[4];
            cases.push_back({"subplasma block " + std::to_string(block) + " seed " + std::to_string(s3),
                             [=](LayersAt& t) { GenerateSubplasmaAt(t, 2, c, block, s3, s2, s1, s0); },
                             [=](LayersAt& t) { SubplasmaAt(t, 2, c, block, s3, s2, s1, s0); },
                             s3 == 0x9A && (block == 1 || block == 32 || block == 128)});
        }
    for (const std::array<int, 5>& row : std::vector<std::array<int, 5>>{
             {0, 0, 0, 0, 0}, {1, 1, 2, 3, 4}, {2, 255, 255, 255, 255}, {0, 0x12, 0x34, 0x56, 0x78}}) {
        const int c = row[0], s3 = row[1], s2 = row[2], s1 = row[3], s0 = row[4];
        cases.push_back({"fractal plasma seed " + std::to_string(s3),
                         [=](LayersAt& t) { GenerateFractalPlasmaAt(t, 0, c, s3, s2, s1, s0); },
                         [=](LayersAt& t) { FractalPlasmaAt(t, 0, c, s3, s2, s1, s0); }, s3 == 1});
    }
    // points, strength: the defaults, the page's maximum, 255 points (only a
    // record), cones over the whole layer, no points, strength 0 (all 0), a
    // cone too flat to reach 255 anywhere, and a few points far apart.
    for (const std::array<int, 4>& row : std::vector<std::array<int, 4>>{
             {14, 100, 0, 1}, {100, 255, 1, 0}, {255, 255, 2, 0}, {255, 30, 3, 0}, {0, 100, 4, 0},
             {1, 0, 5, 0}, {3, 1, 6, 1}, {40, 7, 7, 0}, {2, 180, 8, 1}, {1, 255, 9, 0}}) {
        const int count = row[0], strength = row[1], seed = row[2], big = row[3];
        cases.push_back({"cells " + std::to_string(count) + " points strength " + std::to_string(strength),
                         [=](LayersAt& t) { GenerateCellsAt(t, 3, seed % 3, count, strength, seed, 17, 33, 200); },
                         [=](LayersAt& t) { CellsAt(t, 3, seed % 3, count, strength, seed, 17, 33, 200); },
                         big == 1});
    }
    // type, channel, size: Normal, Size at both ends and between, and a type
    // only a record holds, which draws nothing.
    for (const std::array<int, 3>& row : std::vector<std::array<int, 3>>{
             {0, 2, 77}, {1, 0, 0}, {1, 1, 128}, {1, 2, 255}, {2, 0, 10}, {255, 1, 0}}) {
        const int type = row[0], c = row[1], size = row[2];
        cases.push_back({"envmap type " + std::to_string(type) + " size " + std::to_string(size),
                         [=](LayersAt& t) { GenerateEnvmapAt(t, 1, type, c, size); },
                         [=](LayersAt& t) { EnvmapAt(t, 1, type, c, size); }, type == 0 || size == 255});
    }
    for (const unsigned seed : {1u, 2u}) {
        const auto picture = std::make_shared<std::vector<std::uint8_t>>(RandomPicture(seed));
        const std::uint32_t c0 = 0x102030u * seed, c1 = 0xA0B0C7u;
        cases.push_back({"picture " + std::to_string(seed),
                         [=](LayersAt& t) { GeneratePictureAt(t, 0, picture->data(), c0, c1); },
                         [=](LayersAt& t) { PictureAt(t, 0, picture->data(), c0, c1); }, seed == 1});
    }
    return cases;
}

::testing::AssertionResult SameLayers(const LayersAt& a, const LayersAt& b)
{
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const auto [pa, pb] = std::mismatch(a.pixels(layer), a.pixels(layer) + a.count(), b.pixels(layer));
        if (pa != a.pixels(layer) + a.count()) {
            const std::size_t i = std::size_t(pa - a.pixels(layer));
            return ::testing::AssertionFailure() << "layer " << layer << " pixel (" << i % a.side << ", "
                                                 << i / a.side << "): " << std::hex << *pa << ", defined " << *pb;
        }
    }
    return ::testing::AssertionSuccess();
}

// 256 too: the kernels take any side, and there the definitions are the
// engine's own operations.
TEST(GeneratorsAt, EveryKernelIsItsDefinitionBitForBit)
{
    for (const GeneratorCase& c : Cases())
        for (const int side : {256, 512, 1024}) {
            if (side == 1024 && !c.at1024)
                continue;
            LayersAt fast(side);
            FillUnrelated(fast);
            LayersAt defined = fast;
            c.kernel(fast);
            c.definition(defined);
            EXPECT_TRUE(SameLayers(fast, defined)) << c.name << " at " << side;
        }
}

// Finer pixels interpolate the lattices and distances between texels, so at
// least a quarter of a render at N differs from the 256 render's texels.
// Where a layer is mostly flat the share falls with it: the spot of size 255
// leaves three quarters of the layer black (17 % differ), a lattice of 128
// texels changes by less than a level over most texels (5-21 %), and cones
// steep enough to reach 255 near every point leave little between.
TEST(GeneratorsAt, RenderIsNotTheUpscaled256Render)
{
    struct Upscale {
        std::string name;
        std::function<void(Engine&)> at256;
        std::function<void(LayersAt&)> atN;
        std::uint32_t channels;
    };
    const std::vector<Upscale> cases = {
        {"plasma 3x5", [](Engine& e) { GeneratePlasma(e, 0, 1, 3, 5, 10, 20); },
         [](LayersAt& t) { GeneratePlasmaAt(t, 0, 1, 3, 5, 10, 20); }, 0x00FF00u},
        {"plasma defaults", [](Engine& e) { GeneratePlasma(e, 0, 0, 1, 1, 0, 0); },
         [](LayersAt& t) { GeneratePlasmaAt(t, 0, 0, 1, 1, 0, 0); }, 0xFF0000u},
        {"subplasma block 8", [](Engine& e) { GenerateSubplasma(e, 0, 0, 8, 1, 2, 3, 4); },
         [](LayersAt& t) { GenerateSubplasmaAt(t, 0, 0, 8, 1, 2, 3, 4); }, 0xFF0000u},
        {"subplasma block 32", [](Engine& e) { GenerateSubplasma(e, 0, 2, 32, 0, 0, 0, 0); },
         [](LayersAt& t) { GenerateSubplasmaAt(t, 0, 2, 32, 0, 0, 0, 0); }, 0x0000FFu},
        {"subplasma block 64", [](Engine& e) { GenerateSubplasma(e, 0, 1, 64, 9, 8, 7, 6); },
         [](LayersAt& t) { GenerateSubplasmaAt(t, 0, 1, 64, 9, 8, 7, 6); }, 0x00FF00u},
        {"fractal plasma", [](Engine& e) { GenerateFractalPlasma(e, 0, 2, 0, 0, 0, 0); },
         [](LayersAt& t) { GenerateFractalPlasmaAt(t, 0, 2, 0, 0, 0, 0); }, 0x0000FFu},
        {"cells defaults", [](Engine& e) { GenerateCells(e, 0, 0, 14, 100, 0, 0, 0, 0); },
         [](LayersAt& t) { GenerateCellsAt(t, 0, 0, 14, 100, 0, 0, 0, 0); }, 0xFF0000u},
        {"cells wide cones", [](Engine& e) { GenerateCells(e, 0, 1, 255, 30, 1, 2, 3, 4); },
         [](LayersAt& t) { GenerateCellsAt(t, 0, 1, 255, 30, 1, 2, 3, 4); }, 0x00FF00u},
        {"envmap normal", [](Engine& e) { GenerateEnvmap(e, 0, 0, 0, 0); },
         [](LayersAt& t) { GenerateEnvmapAt(t, 0, 0, 0, 0); }, 0xFFFFFFu},
        {"envmap size 128", [](Engine& e) { GenerateEnvmap(e, 0, 1, 2, 128); },
         [](LayersAt& t) { GenerateEnvmapAt(t, 0, 1, 2, 128); }, 0x0000FFu},
    };
    for (const Upscale& c : cases) {
        Engine e;
        c.at256(e);
        for (const int side : {512, 1024}) {
            LayersAt t(side);
            c.atN(t);
            const double fraction = DifferingFraction(t.pixels(0), side, e.pixels(0).data(), c.channels);
            EXPECT_GE(fraction, 0.25) << c.name << " at " << side;
        }
    }
}

// Where fewer than a quarter of the pixels differ from the 256 render's
// texels, the layer is flat or gently sloping: a field that changes smoothly
// through the 256 render's values would move about as few pixels off their
// texels (within a fifth: the estimate takes each texel's value anywhere
// within its level), while a rule that kept a lattice, a table or the
// distances at 256 texels would move next to none.
TEST(GeneratorsAt, FewPixelsOffTheUpscaleWhereTheFieldIsSmooth)
{
    struct Gentle {
        std::string name;
        std::function<void(Engine&)> at256;
        std::function<void(LayersAt&)> atN;
    };
    const std::vector<Gentle> cases = {
        {"plasma 1x0", [](Engine& e) { GeneratePlasma(e, 0, 0, 1, 0, 0, 0); },
         [](LayersAt& t) { GeneratePlasmaAt(t, 0, 0, 1, 0, 0, 0); }},
        {"subplasma block 128", [](Engine& e) { GenerateSubplasma(e, 0, 0, 128, 2, 6, 7, 2); },
         [](LayersAt& t) { GenerateSubplasmaAt(t, 0, 0, 128, 2, 6, 7, 2); }},
        {"cells one point", [](Engine& e) { GenerateCells(e, 0, 0, 1, 100, 1, 2, 3, 4); },
         [](LayersAt& t) { GenerateCellsAt(t, 0, 0, 1, 100, 1, 2, 3, 4); }},
        {"cells 5 points at strength 255", [](Engine& e) { GenerateCells(e, 0, 0, 5, 255, 1, 2, 3, 4); },
         [](LayersAt& t) { GenerateCellsAt(t, 0, 0, 5, 255, 1, 2, 3, 4); }},
        {"cells at strength 10", [](Engine& e) { GenerateCells(e, 0, 0, 14, 10, 1, 2, 3, 4); },
         [](LayersAt& t) { GenerateCellsAt(t, 0, 0, 14, 10, 1, 2, 3, 4); }},
        {"envmap size 192", [](Engine& e) { GenerateEnvmap(e, 0, 1, 0, 192); },
         [](LayersAt& t) { GenerateEnvmapAt(t, 0, 1, 0, 192); }},
        {"envmap size 255", [](Engine& e) { GenerateEnvmap(e, 0, 1, 0, 255); },
         [](LayersAt& t) { GenerateEnvmapAt(t, 0, 1, 0, 255); }},
    };
    for (const Gentle& c : cases) {
        Engine e;
        c.at256(e);
        for (const int side : {512, 1024}) {
            LayersAt t(side);
            c.atN(t);
            const double smooth = SmoothFieldDifferingFraction(e.pixels(0).data(), side, 0xFF0000u);
            EXPECT_GT(smooth, 0.01) << c.name;
            EXPECT_GE(DifferingFraction(t.pixels(0), side, e.pixels(0).data(), 0xFF0000u), 0.8 * smooth)
                << c.name << " at " << side;
        }
    }
}

// Each generator's row decodes its record at N as the reference renderer
// does: random records of the row through its runAt and through the
// definitions.
TEST(GeneratorsAt, DispatchRowsDecodeTheirRecordsForTheKernels)
{
    testing::RandomRecords random(2207);
    for (const Opcode opcode : {Opcode::Plasma, Opcode::Subplasma, Opcode::FractalPlasma, Opcode::Cells,
                                Opcode::Envmap, Opcode::Picture}) {
        const OperationRow& row = OperationFor(opcode);
        ASSERT_NE(row.runAt, nullptr) << row.name;
        for (int trial = 0; trial < 3; ++trial) {
            const std::vector<std::uint8_t> bytes = random.runnableRecordOf(row);
            const FilterRecord record = random.HeaderOf(bytes);
            const std::uint8_t* picture = bytes.size() > kRecordSize ? bytes.data() + kRecordSize : nullptr;
            LayersAt fast(512);
            FillUnrelated(fast);
            LayersAt defined = fast;
            row.runAt(fast, record, picture);
            RunRecordAt(defined, record, picture);
            EXPECT_TRUE(SameLayers(fast, defined)) << row.name << " " << ::testing::PrintToString(record);
        }
    }
}

}  // namespace
}  // namespace zirvane
