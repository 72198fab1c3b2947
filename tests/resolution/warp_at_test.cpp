// The distortion and relief kernels at side N against their definitions,
// bit for bit, on every layer, at 512 and 1024.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "colour/colour_at.h"
#include "definitions/resolution.h"
#include "distort/distort_at.h"
#include "distort/sampler_at.h"
#include "engine/replay/dispatch.h"
#include "layerops/layerops_at.h"
#include "support/random_records.h"
#include "support/workers.h"
#include "tools/resolution/reference_render.h"

namespace zirvane {
namespace {

// Unrelated bytes in layers 0 and 3 (every index and weight slip shows),
// smooth plasma in 1 and a coarse subplasma in 2, as real maps are.
LayersAt Inputs(int side)
{
    LayersAt t(side);
    for (int layer : {0, 3}) {
        std::uint32_t state = 0x9E3779B9u * std::uint32_t(layer + 1);
        std::uint32_t* p = t.pixels(layer);
        for (std::size_t i = 0; i < t.count(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            p[i] = state & 0xFFFFFFu;
        }
    }
    for (int channel = 0; channel < 3; ++channel) {
        PlasmaAt(t, 1, channel, 2 + channel, 3, 17 * channel, 5);
        SubplasmaAt(t, 2, channel, 32, 1, 2, 3, std::uint8_t(channel + 4));
    }
    return t;
}

struct KernelCase {
    std::string name;
    std::function<void(LayersAt&)> kernel, definition;
};

std::vector<KernelCase> Cases()
{
    std::vector<KernelCase> cases;
    auto add = [&](std::string name, std::function<void(LayersAt&)> kernel, std::function<void(LayersAt&)> definition) {
        cases.push_back({std::move(name), std::move(kernel), std::move(definition)});
    };
    struct Sine { int layer, xSines, ySines, xAmplitude, yAmplitude, xShift, yShift; };
    // Still, the page's range, what only a record holds (0 and 255 sines),
    // and amplitudes that reach past the layer.
    for (const Sine p : {Sine{0, 1, 1, 0, 0, 0, 0}, Sine{0, 3, 7, 12, 40, 9, 200}, Sine{1, 10, 10, 255, 255, 255, 255},
                         Sine{3, 0, 0, 100, 37, 1, 2}, Sine{2, 255, 1, 7, 255, 128, 64}})
        add("sinedistort " + std::to_string(p.xSines) + " " + std::to_string(p.xAmplitude),
            [p](LayersAt& t) { SineDistortLayerAt(t, p.layer, p.xSines, p.ySines, p.xAmplitude, p.yAmplitude, p.xShift, p.yShift); },
            [p](LayersAt& t) { SineDistortAt(t, p.layer, p.xSines, p.ySines, p.xAmplitude, p.yAmplitude, p.xShift, p.yShift); });
    // Both directions at their strongest, the near-still middle, and between.
    for (const int amount : {0, 1, 63, 127, 128, 200, 255})
        for (const int layer : {0, 2})
            add("twirl " + std::to_string(layer) + " " + std::to_string(amount),
                [=](LayersAt& t) { TwirlLayerAt(t, layer, amount); },
                [=](LayersAt& t) { TwirlAt(t, layer, amount); });
    struct Map { int layer, xLayer, xChannel, xAmplitude, yLayer, yChannel, yAmplitude; };
    // Maps of noise and of smooth layers, the target as its own map, amplitude 255.
    for (const Map p : {Map{0, 0, 0, 0, 0, 0, 0}, Map{0, 1, 0, 255, 2, 1, 255}, Map{1, 1, 2, 40, 1, 1, 3},
                        Map{2, 3, 1, 2, 0, 2, 128}, Map{3, 2, 0, 255, 3, 0, 17}})
        add("mapdistort " + std::to_string(p.layer) + " " + std::to_string(p.xLayer) + " " + std::to_string(p.xAmplitude),
            [p](LayersAt& t) { MapDistortLayerAt(t, p.layer, p.xLayer, p.xChannel, p.xAmplitude, p.yLayer, p.yChannel, p.yAmplitude); },
            [p](LayersAt& t) { MapDistortAt(t, p.layer, p.xLayer, p.xChannel, p.xAmplitude, p.yLayer, p.yChannel, p.yAmplitude); });
    struct Shift { int x, y; };
    for (const Shift p : {Shift{0, 0}, Shift{1, 0}, Shift{0, 255}, Shift{131, 77}, Shift{255, 255}})
        add("offset " + std::to_string(p.x) + " " + std::to_string(p.y), [p](LayersAt& t) { OffsetLayerAt(t, 0, p.x, p.y); },
            [p](LayersAt& t) { OffsetAt(t, 0, p.x, p.y); });
    for (const int layer : {0, 1, 3})
        add("emboss " + std::to_string(layer), [=](LayersAt& t) { EmbossLayerAt(t, layer); },
            [=](LayersAt& t) { EmbossAt(t, layer); });
    // 0 pairs each pixel with itself; 1 and 255 cross the right edge at once
    // or nearly everywhere, with the row carried; 128 is half the layer.
    for (const int a : {0, 1, 2, 128, 200, 255})
        add("differenceemboss " + std::to_string(a), [=](LayersAt& t) { DifferenceEmbossLayerAt(t, 2, a); },
            [=](LayersAt& t) { DifferenceEmbossAt(t, 2, a); });
    return cases;
}

void ExpectSameLayers(const LayersAt& kernel, const LayersAt& definition, const std::string& what)
{
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const std::uint32_t* a = kernel.pixels(layer);
        const std::uint32_t* b = definition.pixels(layer);
        const auto mismatch = std::mismatch(a, a + kernel.count(), b);
        if (mismatch.first != a + kernel.count()) {
            const std::size_t i = std::size_t(mismatch.first - a);
            ADD_FAILURE() << what << " at " << kernel.side << ": layer " << layer << " pixel (" << i % kernel.side
                          << ", " << i / kernel.side << ") " << std::hex << *mismatch.first << " where the definition has "
                          << *mismatch.second;
        }
    }
}

TEST(WarpKernelsAt, EqualTheirDefinitionsAt512)
{
    const LayersAt inputs = Inputs(512);
    for (const KernelCase& c : Cases()) {
        LayersAt kernel = inputs, definition = inputs;
        c.kernel(kernel);
        c.definition(definition);
        ExpectSameLayers(kernel, definition, c.name);
    }
}

// Every other case at 1024, which keeps the test quick and still meets each operation.
TEST(WarpKernelsAt, EqualTheirDefinitionsAt1024)
{
    const LayersAt inputs = Inputs(1024);
    const std::vector<KernelCase> cases = Cases();
    for (std::size_t k = 0; k < cases.size(); k += 2) {
        LayersAt kernel = inputs, definition = inputs;
        cases[k].kernel(kernel);
        cases[k].definition(definition);
        ExpectSameLayers(kernel, definition, cases[k].name);
    }
}

// The kernels share rows over the worker threads; the pixels must not depend on how.
TEST(WarpKernelsAt, SamePixelsOnAnyNumberOfThreads)
{
    const LayersAt inputs = Inputs(512);
    LayersAt reference = inputs;
    {
        const testing::WorkerLimitFor one(0);
        TwirlLayerAt(reference, 0, 0);
        SineDistortLayerAt(reference, 1, 3, 4, 200, 90, 7, 8);
        MapDistortLayerAt(reference, 2, 1, 0, 255, 3, 1, 255);
    }
    for (const int workers : testing::kWorkerSettings) {
        const testing::WorkerLimitFor limit(workers);
        LayersAt t = inputs;
        TwirlLayerAt(t, 0, 0);
        SineDistortLayerAt(t, 1, 3, 4, 200, 90, 7, 8);
        MapDistortLayerAt(t, 2, 1, 0, 255, 3, 1, 255);
        ExpectSameLayers(t, reference, std::to_string(workers) + " workers");
    }
}

// The dispatch rows at N decode their records as the reference renderer does:
// random records of each row, any byte where the record holds a value (so
// also the sines, layers and shifts no control makes).
TEST(WarpKernelsAt, DispatchRowsRunTheKernelsAtN)
{
    testing::RandomRecords random(2241);
    const LayersAt inputs = Inputs(512);
    for (const Opcode opcode : {Opcode::SineDistort, Opcode::MapDistort, Opcode::Twirl, Opcode::Offset,
                                Opcode::Emboss, Opcode::DifferenceEmboss}) {
        const OperationRow& row = OperationFor(opcode);
        ASSERT_TRUE(row.runAt) << row.name;
        for (int trial = 0; trial < 3; ++trial) {
            const FilterRecord record = random.HeaderOf(random.runnableRecordOf(row));
            LayersAt kernel = inputs, reference = inputs;
            row.runAt(kernel, record, nullptr);
            RunRecordAt(reference, record, nullptr);
            ExpectSameLayers(kernel, reference, std::string(row.name) + " " + ::testing::PrintToString(record));
        }
    }
}

// Positions no distortion makes (far beyond the layer, tiny negatives, not
// finite) go the sampler's slow way; each must still read what the sampler's
// definition reads.
TEST(BilinearSampleRowAt, EveryPositionReadsAsTheDefinition)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> coordinates = {0.0f,     0.5f,      511.5f,    512.0f,     -0.5f,     -1e-8f,
                                            -1e-30f,  1023.75f,  1024.0f,   -1023.9f,   -1024.0f,  2047.99f,
                                            -2048.0f, 2048.0f,   3000.25f,  -5000.5f,   1e7f,      -3e38f,
                                            inf,      -inf,      nan,       33554431.0f, 255.999f, 256.001f};
    for (const int side : {512, 1024}) {
        const LayersAt t = Inputs(side);
        std::vector<float> u, v;
        for (const float x : coordinates)
            for (const float y : coordinates) {
                u.push_back(x);
                v.push_back(y);
            }
        std::vector<std::uint32_t> out(u.size());
        BilinearSampleRowAt(t.pixels(0), side, u.data(), v.data(), out.data(), int(u.size()));
        for (std::size_t k = 0; k < u.size(); ++k)
            EXPECT_EQ(out[k], BilinearSampleAt(t.pixels(0), side, u[k], v[k]))
                << "side " << side << " at (" << u[k] << ", " << v[k] << ")";
    }
}

}  // namespace
}  // namespace zirvane
