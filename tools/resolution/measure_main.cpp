// zirvane-resolution-measure: how renders at N compare with the render at 256.
//   zirvane-resolution-measure operations [--sizes 512,1024] [--only NAME]... [--jobs J]
//     every operation case on the base texture (those whose names hold a
//     NAME), each with its target
//   zirvane-resolution-measure files [--sizes ...] [--hold-high-gain] [--converge] [--layers] [--jobs J] FILE...
//     whole texture files; files with contrast, sine colour or subplasma
//     blocks 1 and 2 are held to the numbers only with --hold-high-gain;
//     --layers adds each layer's likeness and seams
//   zirvane-resolution-measure random COUNT [--sizes ...] [--seed S] [--high-gain] [--gentle]
//                                           [--each] [--converge] [--write DIR] [--jobs J]
//     COUNT random texture files made as the window makes them (RandomTextureFile);
//     --write keeps each as DIR/random-I.pxw, to look into one that measures badly
//   zirvane-resolution-measure upscale [--sizes ...]
//     each generator over its range of settings: the share of pixels off the
//     256 render scaled up, what a smooth field through the 256 render gives,
//     and the share off by more than a level
// Renders at 256 come from the engine's load, renders at N from its replay at N
// (ReplayTextureAt, held to the definitions bit for bit).
// --converge renders each file below 35 dB at 2N as well and compares the
// two, boxed down. Prints Markdown tables; the exit status is 1 when a
// targeted figure fails, 2 on a wrong call.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "definitions/resolution.h"
#include "engine/formats/file_io.h"
#include "engine/formats/texture_file.h"
#include "generators/generators.h"
#include "generators/generators_at.h"
#include "tools/resolution/cases.h"
#include "tools/resolution/figures.h"
#include "tools/resolution/reference_render.h"

namespace {

using namespace zirvane;

struct Options {
    std::vector<int> sizes = {512, 1024};
    std::vector<std::string> only;  // cases whose names hold one of these; all when empty
    bool holdHighGain = false;
    unsigned seed = 22;
    bool highGain = false, each = false, gentle = false, converge = false, layers = false;
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::string write;  // where random files are kept; nowhere when empty
    std::vector<std::string> rest;
};

void RunAll(int count, int jobs, const std::function<void(int)>& task)
{
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int j = 0; j < std::min(jobs, count); ++j)
        threads.emplace_back([&] {
            for (int i; (i = next++) < count;)
                task(i);
        });
    for (std::thread& t : threads)
        t.join();
}

std::string Decibels(double db)
{
    if (std::isinf(db))
        return "exact";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", db);
    return text;
}

std::string Fixed(double v, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string Ratio(double v) { return std::isinf(v) ? "inf" : Fixed(v, 2); }

int Operations(const Options& o)
{
    std::vector<OperationCase> cases;
    for (OperationCase& c : OperationCases())
        if (o.only.empty() || std::any_of(o.only.begin(), o.only.end(),
                                          [&](const std::string& name) { return c.name.find(name) != std::string::npos; }))
            cases.push_back(std::move(c));
    const int n = int(cases.size() * o.sizes.size());
    std::vector<CaseResult> results(static_cast<std::size_t>(n));
    RunAll(n, o.jobs, [&](int i) {
        results[std::size_t(i)] = MeasureCase(cases[std::size_t(i) / o.sizes.size()], o.sizes[std::size_t(i) % o.sizes.size()]);
    });
    std::printf("| operation | N | PSNR dB | MAE | bias | off upscale (smooth field) | seam x (256) | seam y (256) | pixel seams x, y | target | |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    int failed = 0;
    for (int i = 0; i < n; ++i) {
        const OperationCase& c = cases[std::size_t(i) / o.sizes.size()];
        const CaseResult& r = results[std::size_t(i)];
        const LayerFigures& f = r.figures;
        std::printf("| %s | %d | %s | %s | %s | %s %% (%s %%) | %s (%s) | %s (%s) | %s, %s | %s | %s |\n", c.name.c_str(),
                    o.sizes[std::size_t(i) % o.sizes.size()], Decibels(r.psnr).c_str(), Fixed(r.absolute, 3).c_str(),
                    Fixed(r.bias, 3).c_str(), Fixed(100 * f.differing, 1).c_str(),
                    Fixed(100 * f.smoothDiffering, 1).c_str(), Ratio(f.seams.x).c_str(),
                    Ratio(f.seams256.x).c_str(), Ratio(f.seams.y).c_str(), Ratio(f.seams256.y).c_str(),
                    Ratio(f.pixelSeams.x).c_str(), Ratio(f.pixelSeams.y).c_str(), TargetName(c.target), !Targeted(c.target) ? "" : r.meets ? "met" : ("FAILS: " + r.why).c_str());
        failed += Targeted(c.target) && !r.meets;
    }
    return failed ? 1 : 0;
}

struct FileLine {
    std::string name;
    bool highGain = false;
    std::vector<double> psnr, worstLayer;
    std::vector<bool> tiles;
    std::vector<double> againstDouble;  // N against 2N, both boxed down; measured below 35 dB with --converge
    std::vector<std::string> layers;    // each layer's figures, for --layers
};

// The renders at N and 2N, boxed down, over all four layers' channels.
double AgainstDouble(const std::vector<std::uint8_t>& file, int side)
{
    const std::optional<LayersAt> a = RenderForMeasures(file, side), b = RenderForMeasures(file, 2 * side);
    double squared = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (const double v : CompareBoxed(a->pixels(layer), side, b->pixels(layer), 2 * side).squared)
            squared += v;
    squared /= 3 * kLayerCount;
    return squared == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 / squared);
}

// Measures every file at every size; the lines in the order of the files.
std::vector<FileLine> MeasureFiles(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files,
                                   const Options& o)
{
    const std::size_t sizes = o.sizes.size();
    std::vector<FileLine> lines(files.size());
    for (std::size_t f = 0; f < files.size(); ++f) {
        lines[f].name = files[f].first;
        lines[f].highGain = UsesHighGain(files[f].second);
        lines[f].psnr.assign(sizes, 0);
        lines[f].worstLayer.assign(sizes, 0);
        lines[f].tiles.assign(sizes, false);
        lines[f].againstDouble.assign(sizes, std::numeric_limits<double>::quiet_NaN());
    }
    std::mutex layersLock;
    RunAll(int(files.size() * sizes), o.jobs, [&](int i) {
        const std::size_t f = std::size_t(i) / sizes, k = std::size_t(i) % sizes;
        const std::optional<FileFigures> figures = MeasureFile(files[f].second, o.sizes[k]);
        if (!figures)
            return;
        FileLine& line = lines[f];
        line.psnr[k] = figures->Psnr();
        double worst = std::numeric_limits<double>::infinity();
        bool tiles = true;
        for (const LayerFigures& l : figures->layers) {
            worst = std::min(worst, l.likeness.PsnrAll());
            tiles = tiles && TilesAsWell(l.seams, l.seams256);
        }
        line.worstLayer[k] = worst;
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const LayerFigures& l = figures->layers[std::size_t(layer)];
            char text[300];
            std::snprintf(text, sizeof text,
                          "%s | N %d layer %d | %s dB | seams %s, %s (256: %s, %s) | lines inside up to %s, %s (256: %s, %s) |",
                          line.name.c_str(), o.sizes[k], layer, Decibels(l.likeness.PsnrAll()).c_str(),
                          Ratio(l.seams.x).c_str(), Ratio(l.seams.y).c_str(), Ratio(l.seams256.x).c_str(),
                          Ratio(l.seams256.y).c_str(), Ratio(l.insideLines.x).c_str(), Ratio(l.insideLines.y).c_str(),
                          Ratio(l.insideLines256.x).c_str(), Ratio(l.insideLines256.y).c_str());
            const std::lock_guard<std::mutex> hold(layersLock);
            line.layers.push_back(text);
        }
        line.tiles[k] = tiles;
        if (o.converge && line.psnr[k] < 35 && 2 * o.sizes[k] <= 4096)
            line.againstDouble[k] = AgainstDouble(files[f].second, o.sizes[k]);
    });
    return lines;
}

// Median, least and how many fall below 35 dB or tile worse, over the targeted files or the others.
int Summary(const std::vector<FileLine>& lines, const Options& o)
{
    int failed = 0;
    std::printf("| files | N | count | median dB | least dB | below 35 dB | of those, N and 2N agree to 45 dB | tile worse |\n"
                "|---|---|---|---|---|---|---|---|\n");
    for (const bool highGain : {false, true})
        for (std::size_t k = 0; k < o.sizes.size(); ++k) {
            std::vector<double> values;
            int below = 0, seams = 0, converged = 0;
            for (const FileLine& l : lines)
                if (l.highGain == highGain) {
                    values.push_back(l.psnr[k]);
                    below += l.psnr[k] < 35;
                    converged += l.againstDouble[k] >= 45;
                    seams += !l.tiles[k];
                }
            if (values.empty())
                continue;
            std::sort(values.begin(), values.end());
            const double median = values.size() % 2 ? values[values.size() / 2]
                                                    : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
            std::printf("| %s | %d | %zu | %s | %s | %d | %s | %d |\n",
                        highGain ? "with contrast, sine colour or blocks 1-2 (no target)" : "targeted", o.sizes[k],
                        values.size(), Decibels(median).c_str(), Decibels(values.front()).c_str(), below,
                        o.converge ? std::to_string(converged).c_str() : "", seams);
            if ((!highGain || o.holdHighGain) && (median < 45 || below > 0 || seams > 0))
                failed = 1;
        }
    return failed;
}

void PrintLines(const std::vector<FileLine>& lines, const Options& o)
{
    std::printf("| file | high gain |");
    for (const int size : o.sizes)
        std::printf(" %d dB (worst layer) | tiles |", size);
    std::printf("\n|---|---|");
    for (std::size_t k = 0; k < o.sizes.size(); ++k)
        std::printf("---|---|");
    std::printf("\n");
    for (const FileLine& l : lines) {
        std::printf("| %s | %s |", l.name.c_str(), l.highGain ? "yes" : "");
        for (std::size_t k = 0; k < o.sizes.size(); ++k)
            std::printf(" %s (%s)%s | %s |", Decibels(l.psnr[k]).c_str(), Decibels(l.worstLayer[k]).c_str(),
                        std::isnan(l.againstDouble[k]) ? "" : (", 2N " + Decibels(l.againstDouble[k])).c_str(),
                        l.tiles[k] ? "yes" : "NO");
        std::printf("\n");
    }
    if (o.layers)
        for (const FileLine& l : lines)
            for (const std::string& text : l.layers)
                std::printf("| %s\n", text.c_str());
}

int Files(const Options& o)
{
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const std::string& path : o.rest) {
        std::vector<std::uint8_t> bytes;
        if (!ReadTextureFile(path, bytes).ok) {
            std::fprintf(stderr, "%s: not a texture file\n", path.c_str());
            return 2;
        }
        files.emplace_back(path.substr(path.find_last_of('/') + 1), std::move(bytes));
    }
    const std::vector<FileLine> lines = MeasureFiles(files, o);
    PrintLines(lines, o);
    std::printf("\n");
    return Summary(lines, o);
}

int Random(const Options& o)
{
    if (o.rest.size() != 1)
        return 2;
    const int count = std::atoi(o.rest[0].c_str());
    std::mt19937 random(o.seed);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (int i = 0; i < count; ++i)
        files.emplace_back("random " + std::to_string(i),
                           RandomTextureFile(random, i * 5, 4 + int(random() % 9), {o.highGain, o.gentle}));
    if (!o.write.empty())
        for (int i = 0; i < count; ++i) {
            const std::string path = o.write + "/random-" + std::to_string(i) + ".pxw";
            const FileReport written = WriteFileAtomically(path, files[std::size_t(i)].second);
            if (!written.ok) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), written.OneLine().c_str());
                return 2;
            }
        }
    const std::vector<FileLine> lines = MeasureFiles(files, o);
    if (o.each) {
        PrintLines(lines, o);
        std::printf("\n");
    }
    return Summary(lines, o);
}

struct Setting {
    std::string name;
    std::function<void(Engine&)> at256;
    std::function<void(LayersAt&)> atN;
};

std::vector<Setting> GeneratorSettings()
{
    std::vector<Setting> settings;
    const int plasmas[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {1, 4}, {4, 0}, {3, 5}, {10, 10}, {1, 50}, {100, 100}, {255, 255}};
    for (const auto& p : plasmas) {
        const int x = p[0], y = p[1];
        settings.push_back({"plasma " + std::to_string(x) + "x" + std::to_string(y),
                            [=](Engine& e) { GeneratePlasma(e, 0, 0, x, y, 0, 0); },
                            [=](LayersAt& t) { GeneratePlasmaAt(t, 0, 0, x, y, 0, 0); }});
    }
    for (const int block : {1, 2, 4, 8, 16, 32, 64, 128})
        for (const int seed : {0, 1, 2})
            settings.push_back({"subplasma block " + std::to_string(block) + " seed " + std::to_string(seed),
                                [=](Engine& e) { GenerateSubplasma(e, 0, 0, block, seed, seed * 3, 7, seed); },
                                [=](LayersAt& t) { GenerateSubplasmaAt(t, 0, 0, block, seed, seed * 3, 7, seed); }});
    for (const int seed : {0, 1, 2, 3})
        settings.push_back({"fractal plasma seed " + std::to_string(seed),
                            [=](Engine& e) { GenerateFractalPlasma(e, 0, 0, seed, 5, seed, 1); },
                            [=](LayersAt& t) { GenerateFractalPlasmaAt(t, 0, 0, seed, 5, seed, 1); }});
    for (const int count : {1, 2, 5, 14, 50, 100, 255})
        for (const int strength : {1, 10, 30, 100, 200, 255})
            settings.push_back({"cells " + std::to_string(count) + " points strength " + std::to_string(strength),
                                [=](Engine& e) { GenerateCells(e, 0, 0, count, strength, 1, 2, 3, 4); },
                                [=](LayersAt& t) { GenerateCellsAt(t, 0, 0, count, strength, 1, 2, 3, 4); }});
    settings.push_back({"envmap normal", [](Engine& e) { GenerateEnvmap(e, 0, 0, 0, 0); },
                        [](LayersAt& t) { GenerateEnvmapAt(t, 0, 0, 0, 0); }});
    for (const int size : {0, 32, 64, 96, 128, 160, 192, 224, 255})
        settings.push_back({"envmap size " + std::to_string(size), [=](Engine& e) { GenerateEnvmap(e, 0, 1, 0, size); },
                            [=](LayersAt& t) { GenerateEnvmapAt(t, 0, 1, 0, size); }});
    return settings;
}

// The generators write R of layer 0 (envmap normal all three alike).
int Upscale(const Options& o)
{
    std::printf("| setting | N | off upscale | smooth field | off by more than a level |\n|---|---|---|---|---|\n");
    for (const Setting& setting : GeneratorSettings()) {
        Engine e;
        setting.at256(e);
        const std::uint32_t* at256 = e.pixels(0).data();
        for (const int side : o.sizes) {
            LayersAt t(side);
            setting.atN(t);
            const int s = side / kSide;
            std::size_t far = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const int d = int((t.pixels(0)[std::size_t(y) * side + x] >> 16) & 255) -
                                  int((at256[(y / s) * kSide + x / s] >> 16) & 255);
                    far += d > 1 || d < -1;
                }
            std::printf("| %s | %d | %s %% | %s %% | %s %% |\n", setting.name.c_str(), side,
                        Fixed(100 * DifferingFraction(t.pixels(0), side, at256, 0xFF0000u), 1).c_str(),
                        Fixed(100 * SmoothFieldDifferingFraction(at256, side, 0xFF0000u), 1).c_str(),
                        Fixed(100.0 * double(far) / (double(side) * side), 1).c_str());
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (argc < 2) {
        std::fprintf(stderr, "usage: zirvane-resolution-measure operations|files|random|upscale [options]\n");
        return 2;
    }
    const std::string mode = argv[1];
    for (int a = 2; a < argc; ++a) {
        const std::string arg = argv[a];
        auto value = [&]() -> std::string { return a + 1 < argc ? argv[++a] : ""; };
        if (arg == "--sizes") {
            o.sizes.clear();
            std::stringstream list(value());
            for (std::string size; std::getline(list, size, ',');)
                o.sizes.push_back(std::atoi(size.c_str()));
        } else if (arg == "--only")
            o.only.push_back(value());
        else if (arg == "--hold-high-gain")
            o.holdHighGain = true;
        else if (arg == "--seed")
            o.seed = unsigned(std::atoi(value().c_str()));
        else if (arg == "--jobs")
            o.jobs = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--high-gain")
            o.highGain = true;
        else if (arg == "--gentle")
            o.gentle = true;
        else if (arg == "--converge")
            o.converge = true;
        else if (arg == "--write")
            o.write = value();
        else if (arg == "--layers")
            o.layers = true;
        else if (arg == "--each")
            o.each = true;
        else
            o.rest.push_back(arg);
    }
    for (const int size : o.sizes)
        if (!IsRenderSide(size)) {
            std::fprintf(stderr, "zirvane-resolution-measure: %d is no render side\n", size);
            return 2;
        }
    if (mode == "operations")
        return Operations(o);
    if (mode == "files")
        return Files(o);
    if (mode == "random")
        return Random(o);
    if (mode == "upscale")
        return Upscale(o);
    std::fprintf(stderr, "zirvane-resolution-measure: no mode %s\n", mode.c_str());
    return 2;
}
