// Every operation benchmark again at sides 1024 and 4096, as a render at N
// runs it (its dispatch row's runAt, or its 256 run over the layers' chunks
// of 65,536 pixels), named after its 256 twin with "AtSize" and the side:
// BM_BlurHeavy measures 256 as it always did; BM_BlurHeavyAtSize/1024 and
// /4096 run the same record at N, and /256 the 256 operation beside them.
// Every AtSize benchmark runs on one thread (the workers held off), where
// the goals are set: time per pixel at 1024 at most 2 x, at 4096 at most
// 3 x that at 256. Items are pixels, so items per second compare across
// sides. BM_LoadMixed255AtSize replays the 255-record fixture at 256, 1024
// and 4096 (ReplayTextureAt). BM_LayerFloorAtSize and BM_CopyLayerAtSize are
// the machine's own ratios: a plain pass that reads and writes a layer in
// place, and a copy of one layer into another, at each side.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/fixture.h"
#include "engine/core/kept_tables.h"
#include "engine/core/layers_at.h"
#include "engine/core/records.h"
#include "engine/core/texture_header.h"
#include "engine/core/workers.h"
#include "engine/replay/dispatch.h"
#include "engine/replay/replay_at.h"

namespace {

using namespace zirvane;

// Varied pixels, no two neighbours alike.
void Fill(std::uint32_t* pixels, std::size_t count, std::uint32_t& state)
{
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        pixels[i] = state >> 8;
    }
}

// The workers held off for one benchmark, and put back after it.
class OneThread {
public:
    OneThread() : saved_(WorkerLimit()) { SetWorkerLimit(0); }
    ~OneThread() { SetWorkerLimit(saved_); }
    OneThread(const OneThread&) = delete;
    OneThread& operator=(const OneThread&) = delete;

private:
    int saved_;
};

void RunAtSize(benchmark::State& state, FilterRecord record)
{
    const OneThread oneThread;
    const int side = int(state.range(0));
    const OperationRow& row = *FindOperation(record[0]);
    std::uint32_t seed = 12345;
    if (side == kSide) {
        Engine e;
        for (int layer = 0; layer < kLayerCount; ++layer)
            Fill(e.pixels(layer).data(), kPixels, seed);
        e.RecordingEnabled = false;
        for (auto _ : state) {
            // Each record as the first of its bytes, which works out its tables as it does at N.
            ForgetKeptTables();
            row.run(e, record, nullptr);
            benchmark::DoNotOptimize(e.pixels(0).data());
            benchmark::ClobberMemory();
        }
    } else {
        LayersAt layers(side);
        for (int layer = 0; layer < kLayerCount; ++layer)
            Fill(layers.pixels(layer), layers.count(), seed);
        Engine chunks;
        for (auto _ : state) {
            RunRowAt(layers, chunks, row, record, nullptr);
            benchmark::DoNotOptimize(layers.pixels(0));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * side * side);
}

struct Twin {
    const char* name;  // the 256 benchmark's
    FilterRecord record;
};

// Each 256 benchmark's call as its record (the bytes in record order).
const std::vector<Twin>& Twins()
{
    static const std::vector<Twin> twins = {
        // bench/generators.cpp
        {"BM_Generator/PlasmaDefaults", MakeRecord(Opcode::Plasma, {0, 1, 1, 0, 0, 0, 0, 0})},
        {"BM_Generator/PlasmaHeaviest", MakeRecord(Opcode::Plasma, {0, 10, 10, 255, 255, 0, 0, 2})},
        {"BM_Generator/SubplasmaDefaults", MakeRecord(Opcode::Subplasma, {0, 0, 32, 0, 0, 0, 0})},
        {"BM_Generator/SubplasmaHeaviest", MakeRecord(Opcode::Subplasma, {0, 1, 4, 1, 2, 3, 4})},
        {"BM_Generator/FractalPlasmaDefaults", MakeRecord(Opcode::FractalPlasma, {0, 0, 0, 0, 0, 0, 0})},
        {"BM_Generator/CellsDefaults", MakeRecord(Opcode::Cells, {0, 0, 14, 100, 0, 0, 0, 0})},
        {"BM_Generator/CellsPageMaximum", MakeRecord(Opcode::Cells, {0, 0, 100, 255, 1, 2, 3, 4})},
        {"BM_Generator/CellsHeaviest", MakeRecord(Opcode::Cells, {0, 0, 255, 255, 1, 2, 3, 4})},
        {"BM_Generator/CellsHeaviestWideCones", MakeRecord(Opcode::Cells, {0, 0, 255, 30, 1, 2, 3, 4})},
        {"BM_Generator/EnvmapDefaults", MakeRecord(Opcode::Envmap, {0, 0, 0, 0})},
        {"BM_Generator/EnvmapHeaviest", MakeRecord(Opcode::Envmap, {0, 1, 1, 255})},
        // bench/distort.cpp
        {"BM_SineDistortDefault", MakeRecord(Opcode::SineDistort, {0, 1, 1, 0, 0, 0, 0})},
        {"BM_SineDistortHeavy", MakeRecord(Opcode::SineDistort, {0, 10, 10, 255, 255, 255, 255})},
        {"BM_TwirlDefault", MakeRecord(Opcode::Twirl, {0, 128})},
        {"BM_TwirlHeavy", MakeRecord(Opcode::Twirl, {0, 0})},
        {"BM_OffsetDefault", MakeRecord(Opcode::Offset, {0, 0, 0})},
        {"BM_OffsetHeavy", MakeRecord(Opcode::Offset, {0, 131, 77})},
        {"BM_MapDistortDefault", MakeRecord(Opcode::MapDistort, {0, 0, 0, 0, 0, 0, 0})},
        {"BM_MapDistortHeavy", MakeRecord(Opcode::MapDistort, {0, 1, 0, 255, 2, 1, 255})},
        {"BM_BlurOnePass", MakeRecord(Opcode::Blur, {0, 1})},
        {"BM_BlurHeavy", MakeRecord(Opcode::Blur, {0, 255})},
        {"BM_DirectionBlurDefault", MakeRecord(Opcode::DirectionBlur, {0, 2, 0, 10})},
        {"BM_DirectionBlurHeavy", MakeRecord(Opcode::DirectionBlur, {0, 2, 0, 50})},
        // bench/colour.cpp
        {"BM_InvertLayer", MakeRecord(Opcode::Invert, {0})},
        {"BM_ContrastLayer", MakeRecord(Opcode::Contrast, {0, 0})},
        {"BM_ContrastLayerStrong", MakeRecord(Opcode::Contrast, {0, 200})},
        {"BM_BrightnessLayer", MakeRecord(Opcode::Brightness, {0, 128})},
        {"BM_BrightnessLayerDark", MakeRecord(Opcode::Brightness, {0, 40})},
        {"BM_ScaleChannel", MakeRecord(Opcode::Scale, {0, 0, 0, 255})},
        {"BM_ScaleChannelInverted", MakeRecord(Opcode::Scale, {0, 2, 255, 0})},
        {"BM_SineColour", MakeRecord(Opcode::SineColour, {0, 0, 1})},
        {"BM_SineColour100", MakeRecord(Opcode::SineColour, {0, 1, 100})},
        {"BM_HsvAdjust", MakeRecord(Opcode::Hsv, {0, 0, 0})},
        {"BM_HsvAdjustHueAndSaturation", MakeRecord(Opcode::Hsv, {0, 200, 100})},
        {"BM_ColorizeLayer", MakeRecord(Opcode::Colorize, {0, 0, 0, 255, 0, 255, 0, 255})},
        {"BM_ColorizeLayerInverted", MakeRecord(Opcode::Colorize, {0, 2, 255, 3, 17, 200, 90, 90})},
        {"BM_EmbossLayer", MakeRecord(Opcode::Emboss, {0})},
        // bench/layerops.cpp
        {"BM_MixLayers", MakeRecord(Opcode::Mix, {0, 1, 255 - 128})},
        {"BM_MixLayersByMap", MakeRecord(Opcode::MixByMap, {0, 2, 1, 0})},
        {"BM_MixLayersByMapSelf", MakeRecord(Opcode::MixByMap, {0, 0, 0, 2})},
        {"BM_CopyChannel", MakeRecord(Opcode::Copy, {0, 0, 2, 0})},
        {"BM_ExchangeChannels", MakeRecord(Opcode::Exchange, {0, 0, 2, 0})},
        {"BM_MultiplyLayers", MakeRecord(Opcode::Multiply, {0, 0})},
        {"BM_AddLayers", MakeRecord(Opcode::Add, {0, 1})},
        {"BM_MaxLayers", MakeRecord(Opcode::Max, {0, 2})},
        {"BM_ShadeLayer", MakeRecord(Opcode::Shade, {0, 0, 0})},
        {"BM_ShadeLayerOther", MakeRecord(Opcode::Shade, {0, 3, 2})},
        {"BM_ChannelToGrey", MakeRecord(Opcode::ChannelToGrey, {0, 1})},
        {"BM_DifferenceEmboss", MakeRecord(Opcode::DifferenceEmboss, {0, 1})},
        {"BM_DifferenceEmbossFar", MakeRecord(Opcode::DifferenceEmboss, {0, 255})},
    };
    return twins;
}

// The twin's name: "AtSize" after the 256 benchmark's function name.
std::string TwinName(const std::string& name)
{
    const std::size_t slash = name.find('/');
    return slash == std::string::npos ? name + "AtSize" : name.substr(0, slash) + "AtSize" + name.substr(slash);
}

const bool registered = [] {
    for (const Twin& twin : Twins())
        benchmark::RegisterBenchmark(TwinName(twin.name).c_str(), RunAtSize, twin.record)
            ->Arg(256)
            ->Arg(1024)
            ->Arg(4096)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

void BM_LoadMixed255AtSize(benchmark::State& state)
{
    const OneThread oneThread;
    const int side = int(state.range(0));
    for (auto _ : state) {
        std::optional<LayersAt> layers = ReplayTextureAt(bench::Mixed255(), side);
        if (!layers)
            state.SkipWithError("the fixture does not replay at this side");
        benchmark::DoNotOptimize(layers);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * side * side);
}
BENCHMARK(BM_LoadMixed255AtSize)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

// The floors: what reading and writing a layer's bytes costs at each side,
// whatever an operation does with them. A 256 layer (256 KiB) stays in the
// second-level cache between passes, a 1024 layer (4 MiB) in the third, and
// a 4096 layer (64 MiB) comes from memory each time; no operation that reads
// and writes every pixel can grow by less from 256 to N.
// The XOR pass with the widest vectors, in a function of its own that starts
// on a code line, as bench/baseline.cpp's layer floor.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((noinline, aligned(64), target("avx512f"))) void XorPixels512(std::uint32_t* pixels, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] ^= 0xFFFFFF;
}
#endif

__attribute__((noinline, aligned(64))) void XorPixels(std::uint32_t* pixels, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] ^= 0xFFFFFF;
}

auto WidestXorPixels()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (__builtin_cpu_supports("avx512f"))
        return XorPixels512;
#endif
    return XorPixels;
}

void BM_LayerFloorAtSize(benchmark::State& state)
{
    const int side = int(state.range(0));
    LayersAt layers(side);
    const auto xorPixels = WidestXorPixels();
    for (auto _ : state) {
        xorPixels(layers.pixels(0), layers.count());
        benchmark::DoNotOptimize(layers.pixels(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * side * side);
}
BENCHMARK(BM_LayerFloorAtSize)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_CopyLayerAtSize(benchmark::State& state)
{
    const int side = int(state.range(0));
    LayersAt layers(side);
    for (auto _ : state) {
        std::memcpy(layers.pixels(1), layers.pixels(0), layers.count() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(layers.pixels(1));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * side * side);
}
BENCHMARK(BM_CopyLayerAtSize)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
