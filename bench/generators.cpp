// The generators at their page defaults and at their heaviest settings.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/kept_tables.h"
#include "generators/generators.h"

namespace {

using zirvane::Engine;

void BM_Generator(benchmark::State& state, void (*run)(Engine&))
{
    Engine e;
    for (auto _ : state) {
        zirvane::ForgetKeptTables();  // the first record of its settings, which works out its tables
        run(e);
        benchmark::DoNotOptimize(e.pixels(0).data());
        benchmark::ClobberMemory();
        e.FilterListLength = e.FilterCount = 0;  // keep the list from filling up
    }
}

// clang-format off
BENCHMARK_CAPTURE(BM_Generator, PlasmaDefaults, [](Engine& e) { zirvane::GeneratePlasma(e, 0, 0, 1, 1, 0, 0); });
BENCHMARK_CAPTURE(BM_Generator, PlasmaHeaviest, [](Engine& e) { zirvane::GeneratePlasma(e, 0, 2, 10, 10, 255, 255); });
BENCHMARK_CAPTURE(BM_Generator, SubplasmaDefaults, [](Engine& e) { zirvane::GenerateSubplasma(e, 0, 0, 32, 0, 0, 0, 0); });
// Size 4 has the most lattice points (4096) and the most rows to interpolate.
BENCHMARK_CAPTURE(BM_Generator, SubplasmaHeaviest, [](Engine& e) { zirvane::GenerateSubplasma(e, 0, 1, 4, 1, 2, 3, 4); });
// Every seed costs the same; the page has no other setting.
BENCHMARK_CAPTURE(BM_Generator, FractalPlasmaDefaults, [](Engine& e) { zirvane::GenerateFractalPlasma(e, 0, 0, 0, 0, 0, 0); });
BENCHMARK_CAPTURE(BM_Generator, CellsDefaults, [](Engine& e) { zirvane::GenerateCells(e, 0, 0, 14, 100, 0, 0, 0, 0); });
BENCHMARK_CAPTURE(BM_Generator, CellsPageMaximum, [](Engine& e) { zirvane::GenerateCells(e, 0, 0, 100, 255, 1, 2, 3, 4); });
// 255 points: only a record can hold that many.
BENCHMARK_CAPTURE(BM_Generator, CellsHeaviest, [](Engine& e) { zirvane::GenerateCells(e, 0, 0, 255, 255, 1, 2, 3, 4); });
// 255 points whose cones reach over the whole layer: no row of a stamp is all 255.
BENCHMARK_CAPTURE(BM_Generator, CellsHeaviestWideCones, [](Engine& e) { zirvane::GenerateCells(e, 0, 0, 255, 30, 1, 2, 3, 4); });
BENCHMARK_CAPTURE(BM_Generator, EnvmapDefaults, [](Engine& e) { zirvane::GenerateEnvmap(e, 0, 0, 0, 0); });
BENCHMARK_CAPTURE(BM_Generator, EnvmapHeaviest, [](Engine& e) { zirvane::GenerateEnvmap(e, 0, 1, 1, 255); });
// Every picture costs the same; the bytes are those of BM_PictureAt.
BENCHMARK_CAPTURE(BM_Generator, Picture, [](Engine& e) {
    static const std::vector<std::uint8_t> picture = [] {
        std::vector<std::uint8_t> bytes(zirvane::kPictureBytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t(i * 2654435761u >> 24);
        return bytes;
    }();
    zirvane::GeneratePicture(e, 0, picture.data(), 0x102030u, 0xA0B0C7u);
    e.PictureCount = 0;
});
// clang-format on

}  // namespace
