// Renders at N against the render at 256, through the measuring tool's
// library (tools/resolution): each operation on the three-generator base, the
// example textures and fixtures, and random texture files, each boxed down to
// 256 and held to its numbers, tiling as well as at 256, and for the
// generators unlike the 256 render scaled up. 512 is where most are measured:
// the rules are the same arithmetic at every s, and 512 already puts every
// pixel off the texel centre (phi = 1/2); the generators are measured at 1024
// too. Figures a case is not held to are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/record_walk.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"
#include "tools/resolution/cases.h"
#include "tools/resolution/figures.h"

namespace zirvane {
namespace {

// Runs task(0) .. task(count - 1) over a few threads: every measure is
// independent, and each is a whole render.
void OverThreads(int count, const std::function<void(int)>& task)
{
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < std::min(threads, count); ++t)
        pool.emplace_back([&] {
            for (int i; (i = next++) < count;)
                task(i);
        });
    for (std::thread& t : pool)
        t.join();
}

std::string Describe(const OperationCase& c, int side, const CaseResult& r)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s at %d: %.2f dB, MAE %.3f, bias %.3f, %.1f %% off the upscale, seams %.2f, %.2f "
                                     "(256: %.2f, %.2f)%s%s",
                  c.name.c_str(), side, r.psnr, r.absolute, r.bias, 100 * r.figures.differing, r.figures.seams.x,
                  r.figures.seams.y, r.figures.seams256.x, r.figures.seams256.y, r.why.empty() ? "" : ": fails on ",
                  r.why.c_str());
    return text;
}

void HoldCases(const std::vector<OperationCase>& cases, int side)
{
    std::vector<CaseResult> results(cases.size());
    OverThreads(int(cases.size()), [&](int i) { results[std::size_t(i)] = MeasureCase(cases[std::size_t(i)], side); });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (Targeted(cases[i].target))
            EXPECT_TRUE(results[i].meets) << Describe(cases[i], side, results[i]) << " (" << TargetName(cases[i].target)
                                          << ")";
        else
            std::printf("reported, no target (%s): %s\n", TargetName(cases[i].target),
                        Describe(cases[i], side, results[i]).c_str());
    }
}

// Every operation on subplasma block 32 (R), plasma 3 x 5 (G) and fractal
// plasma (B): generators >= 50 dB and MAE <= 0.5 with a quarter of their
// pixels off the upscale, block 4 >= 42 dB, picture and offset exact on
// whole texels, distortions >= 48 dB, blur >= 50 dB with bias <= 0.5 at 1 to
// 255 passes, direction blur >= 42 dB, emboss and difference emboss >= 46 dB,
// the point operations >= 50 dB and MAE <= 0.5; each tiling as at 256.
TEST(ResolutionLikeness, EveryOperationMeetsItsNumbersAt512)
{
    HoldCases(OperationCases(), 512);
}

TEST(ResolutionLikeness, TheGeneratorsMeetTheirNumbersAt1024)
{
    std::vector<OperationCase> generators;
    for (const OperationCase& c : OperationCases())
        if (c.target == Target::Generator || c.target == Target::FineLattice || c.name == "picture")
            generators.push_back(c);
    ASSERT_GE(generators.size(), 15u);
    HoldCases(generators, 1024);
}

// Every operation the window offers has a case, so a new row cannot go unmeasured.
TEST(ResolutionLikeness, EveryOperationHasACase)
{
    std::set<std::uint8_t> measured;
    for (const OperationCase& c : OperationCases()) {
        RecordWalk walk(c.records);
        while (walk.Next())
            measured.insert(walk.record()[0]);
    }
    for (const OperationRow& row : Operations())
        EXPECT_TRUE(measured.count(OpcodeByte(row.opcode))) << row.name;
}

struct FileResult {
    std::string name;
    double psnr = 0;
    bool tiles = false;
};

std::vector<FileResult> MeasureFiles(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files,
                                     int side)
{
    std::vector<FileResult> results(files.size());
    OverThreads(int(files.size()), [&](int i) {
        FileResult& r = results[std::size_t(i)];
        r.name = files[std::size_t(i)].first;
        const std::optional<FileFigures> figures = MeasureFile(files[std::size_t(i)].second, side);
        if (!figures)
            return;
        r.psnr = figures->Psnr();
        r.tiles = std::all_of(figures->layers.begin(), figures->layers.end(),
                              [](const LayerFigures& l) { return TilesAsWell(l.seams, l.seams256); });
    });
    return results;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The whole-file numbers: median >= 45 dB, every file >= 35 dB, every layer
// tiling as at 256.
void HoldFiles(const std::vector<FileResult>& results)
{
    std::vector<double> psnr;
    for (const FileResult& r : results) {
        EXPECT_GE(r.psnr, 35) << r.name;
        EXPECT_TRUE(r.tiles) << r.name;
        psnr.push_back(r.psnr);
    }
    EXPECT_GE(Median(psnr), 45);
    std::printf("%zu files: median %.2f dB, least %.2f dB\n", psnr.size(), Median(psnr),
                *std::min_element(psnr.begin(), psnr.end()));
}

// Every example uses contrast or sine colour, and so do both fixtures: they
// meet the whole-file numbers all the same, and are held to them.
TEST(ResolutionLikeness, TheExamplesAndFixturesAreLikeTheir256Renders)
{
    const std::filesystem::path root = ZIRVANE_SOURCE_DIR;
    std::vector<std::filesystem::path> paths = {root / "tests/data/mixed_255.pxw", root / "tests/data/every_operation.pxw"};
    for (const auto& entry : std::filesystem::directory_iterator(root / "examples/textures"))
        if (entry.path().extension() == ".pxw")
            paths.push_back(entry.path());
    ASSERT_GE(paths.size(), 11u);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const auto& path : paths) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(ReadTextureFile(path.string(), bytes).ok) << path;
        files.emplace_back(path.filename().string(), std::move(bytes));
    }
    const std::vector<FileResult> results = MeasureFiles(files, 512);
    for (const FileResult& r : results)
        std::printf("%s at 512: %.2f dB\n", r.name.c_str(), r.psnr);
    HoldFiles(results);
}

// Random files made as a user makes them in the window, every value within
// its control's range and no distortion folding: 200 with no contrast or
// sine colour, and 100 more that may have them among their steps. Every file
// without them is held to the numbers; those with them are measured and
// reported. Together they run every operation.
TEST(ResolutionLikeness, RandomFilesAreLikeTheir256Renders)
{
    std::mt19937 random(22);
    std::set<std::uint8_t> used;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> held, highGain;
    for (const auto& [count, kind] : {std::pair{200, RandomFileKind{false, true}}, std::pair{100, RandomFileKind{true, true}}})
        for (int i = 0; i < count; ++i) {
            std::vector<std::uint8_t> file = RandomTextureFile(random, i * 5, 4 + int(random() % 9), kind);
            const std::optional<TextureHeader> header = ReadTextureHeader(file);
            RecordWalk walk(header->body);
            while (walk.Next())
                used.insert(walk.record()[0]);
            const std::string name = std::string(kind.highGain ? "random with high gain " : "random ") + std::to_string(i);
            (UsesHighGain(file) ? highGain : held).emplace_back(name, std::move(file));
        }
    ASSERT_GE(held.size(), 200u);
    ASSERT_GE(highGain.size(), 30u);
    HoldFiles(MeasureFiles(held, 512));

    std::vector<double> psnr;
    int below = 0;
    for (const FileResult& r : MeasureFiles(highGain, 512)) {
        psnr.push_back(r.psnr);
        below += r.psnr < 35;
    }
    std::printf("reported, no target: %zu files with contrast or sine colour: median %.2f dB, least %.2f dB, %d below "
                "35 dB\n",
                psnr.size(), Median(psnr), *std::min_element(psnr.begin(), psnr.end()), below);
    for (const OperationRow& row : Operations())
        EXPECT_TRUE(used.count(OpcodeByte(row.opcode))) << row.name << " is in no random file";
}

}  // namespace
}  // namespace zirvane
