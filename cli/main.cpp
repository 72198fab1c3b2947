// zirvane-cli: renders, lists and builds texture files without the window.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/formats/listing.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "zirvane/version.h"

using namespace zirvane;
namespace fs = std::filesystem;

namespace {

constexpr int kBadFile = 1;
constexpr int kBadArguments = 2;

enum class ImageFormat { Targa, Png };

// One input and the images it becomes: (layer, path) pairs.
struct RenderJob {
    std::string input;
    std::vector<std::pair<int, std::string>> outputs;
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

int Fail(const std::string& message)
{
    std::cerr << "zirvane-cli: " << message << "\n";
    return kBadFile;
}

int BadArguments(const CLI::App& command, const std::string& message)
{
    // A subcommand's usage line names the program before it.
    std::cerr << "zirvane-cli: " << message << "\n\n" << command.help(command.get_parent() ? "zirvane-cli" : "");
    return kBadArguments;
}

// A file that does not load or an image that cannot be written: the message the
// window would show. Each file gets an engine of its own.
std::optional<std::string> RenderOne(const RenderJob& job, ImageFormat format)
{
    const auto engine = std::make_unique<Engine>();
    const FileReport loaded = LoadTextureFile(*engine, job.input);
    if (!loaded.ok)
        return loaded.text;
    for (const auto& [layer, path] : job.outputs) {
        const FileReport written =
            format == ImageFormat::Png ? ExportPng(*engine, layer, path) : ExportTarga(*engine, layer, path);
        if (!written.ok)
            return path + ": " + written.text;
    }
    return std::nullopt;
}

// Renders every job, as many at once as the machine has cores; a bad file is
// reported and the others still render. On a terminal a progress line counts
// the files done.
int RenderAll(const std::vector<RenderJob>& jobs, ImageFormat format)
{
    const bool progress = isatty(STDERR_FILENO);
    std::atomic<std::size_t> next{0};
    std::mutex reporting;
    std::size_t done = 0, failed = 0;
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const auto problem = RenderOne(jobs[i], format);
            const std::lock_guard<std::mutex> guard(reporting);
            ++done;
            if (problem) {
                ++failed;
                std::cerr << (progress ? "\r\x1b[K" : "") << "zirvane-cli: " << jobs[i].input << ": " << *problem
                          << "\n";
            }
            if (progress)
                std::cerr << "\r\x1b[KRendered " << done << " of " << jobs.size() << " files"
                          << (failed ? ", " + std::to_string(failed) + " failed" : std::string()) << std::flush;
        }
    };
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, jobs.size());
    std::vector<std::thread> threads;
    try {
        for (std::size_t w = 1; w < workers; ++w)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than cores: the ones running share out the files.
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
    if (progress)
        std::cerr << "\n";
    return failed ? kBadFile : 0;
}

// The images each input becomes: OUT itself, or NAME.EXT in the output folder,
// with _0 to _3 before the extension for all four layers.
std::vector<RenderJob> PlanJobs(const std::vector<std::string>& inputs, const std::string& output,
                                const std::string& outDir, const std::vector<int>& layers, ImageFormat format)
{
    const bool all = layers.size() > 1;
    std::vector<RenderJob> jobs;
    for (const std::string& input : inputs) {
        RenderJob job{input, {}};
        fs::path base = output.empty() ? fs::path(outDir) / fs::path(input).stem() : fs::path(output);
        std::string extension = format == ImageFormat::Png ? ".png" : ".tga";
        if (!output.empty()) {
            extension = base.extension().string();
            base.replace_extension();
        }
        for (int layer : layers)
            job.outputs.emplace_back(layer, base.string() + (all ? "_" + std::to_string(layer) : "") + extension);
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// Two inputs writing the same image would race for it.
std::optional<std::string> OutputClash(const std::vector<RenderJob>& jobs)
{
    std::map<fs::path, const std::string*> writers;
    for (const RenderJob& job : jobs)
        for (const auto& [layer, path] : job.outputs) {
            const auto [at, added] = writers.emplace(fs::absolute(path).lexically_normal(), &job.input);
            if (!added)
                return *at->second + " and " + job.input + " would both write " + path;
        }
    return std::nullopt;
}

int Dump(const std::string& in)
{
    // One byte more than the largest texture, so that a longer file is refused as such.
    std::ifstream file(in, std::ios::binary);
    std::vector<std::uint8_t> bytes(kLongestTextureFile + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file && !file.eof())
        return Fail(in + ": " + kNotPxw);
    bytes.resize(std::size_t(file.gcount()));
    std::string listing;
    const FileReport report = DumpTexture(bytes, listing);
    if (!report.ok)
        return Fail(in + ": " + report.text);
    std::cout << listing;
    return 0;
}

// Builds a listing ("-" reads it from standard input) into a texture file;
// on any error nothing is written.
int Build(const std::string& in, const std::string& out)
{
    std::string text;
    if (in == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::vector<std::uint8_t> bytes;
        if (!ReadWholeFile(in, bytes, kLongestListing))
            return Fail("cannot read the listing " + in);
        text.assign(bytes.begin(), bytes.end());
    }
    const BuiltTexture built = BuildTexture(text, in == "-" ? std::string() : fs::path(in).parent_path().string());
    if (built.error) {
        std::cerr << in << ":" << built.error->line << ":" << built.error->column << ": " << built.error->message
                  << "\n";
        return kBadFile;
    }
    const FileReport written = WriteFileAtomically(out, built.file);
    return written.ok ? 0 : Fail(out + ": " + written.text);
}

// The chosen channel of one layer as a height field, written as a PNG normal map.
int WriteNormalMap(const std::string& in, int layer, const NormalMapSettings& settings, const std::string& out)
{
    const auto engine = std::make_unique<Engine>();
    const FileReport loaded = LoadTextureFile(*engine, in);
    if (!loaded.ok)
        return Fail(in + ": " + loaded.text);
    const FileReport written = ExportNormalMap(*engine, layer, settings, out);
    return written.ok ? 0 : Fail(out + ": " + written.text);
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Zirvane texture files from the command line", "zirvane-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("zirvane-cli ") + ZIRVANE_VERSION_STRING,
                         "Print the version and exit");

    std::vector<std::string> renderIn;
    std::string renderOut, outDir, layerText = "0", formatText;
    auto* render = app.add_subcommand("render", "Load texture files and write layers as Targa or PNG images");
    render->add_option("inputs", renderIn, "Texture files (.pxw)")->required();
    auto* outputOption =
        render->add_option("-o,--output", renderOut, "Image to write for a single input (.tga, or .png for PNG)");
    render->add_option("--out-dir", outDir, "Folder for the images of every input, each named after its file")
        ->excludes(outputOption);
    render->add_option("--layer", layerText, "Layer to write: 0-3, or all for four images NAME_0 to NAME_3")
        ->check(CLI::IsMember({"0", "1", "2", "3", "all"}));
    render->add_option("--format", formatText, "Image format: tga or png; without it, -o's extension decides (.png for PNG, else Targa)")
        ->check(CLI::IsMember({"tga", "png"}));

    std::string dumpIn;
    auto* dump = app.add_subcommand("dump", "List a texture file's records as a listing that build turns back into it");
    dump->add_option("input", dumpIn, "Texture file (.pxw)")->required();

    std::string buildIn, buildOut;
    auto* build = app.add_subcommand("build", "Build a listing into a texture file");
    build->add_option("listing", buildIn, "Listing to read, - for standard input")->required();
    build->add_option("-o,--output", buildOut, "Texture file to write (.pxw)")->required();

    std::string normalIn, normalOut, channelText = "luma";
    int normalLayer = 0;
    NormalMapSettings normalSettings;
    auto* normalmap = app.add_subcommand(
        "normalmap", "Write a layer's channel, read as a height field, as a tangent-space normal map (PNG)");
    normalmap->add_option("input", normalIn, "Texture file (.pxw)")->required();
    normalmap->add_option("-o,--output", normalOut, "Image to write (PNG)")->required();
    normalmap->add_option("--layer", normalLayer, "Layer to read: 0-3")->check(CLI::Range(0, 3))->capture_default_str();
    normalmap->add_option("--channel", channelText, "Height channel: R, G, B or luma = (77 R + 150 G + 29 B) >> 8")
        ->check(CLI::IsMember({"R", "G", "B", "luma"}, CLI::ignore_case))
        ->capture_default_str();
    normalmap
        ->add_option("--strength", normalSettings.strength,
                     "Height in pixels of a rise from 0 to 255; larger makes steeper normals")
        ->check(CLI::Range(0.0, 10000.0))
        ->capture_default_str();
    normalmap->add_flag("--directx", normalSettings.directX,
                        "DirectX convention: green points down the image (default OpenGL: green up)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0)
            return app.exit(error);  // --help, --version
        const CLI::App* chosen = &app;
        for (const CLI::App* command : {render, dump, build, normalmap})
            if (*command)
                chosen = command;
        return BadArguments(*chosen, error.what());
    }

    if (*dump)
        return Dump(dumpIn);
    if (*build)
        return Build(buildIn, buildOut);
    if (*normalmap) {
        normalSettings.source = *ParseHeightSource(channelText);
        return WriteNormalMap(normalIn, normalLayer, normalSettings, normalOut);
    }

    if (renderOut.empty() && outDir.empty())
        return BadArguments(*render, "render needs -o OUT for one file or --out-dir DIR");
    if (!renderOut.empty() && renderIn.size() > 1)
        return BadArguments(*render, "-o takes one input; use --out-dir DIR for several");
    ImageFormat format = ImageFormat::Targa;
    if (formatText == "png" || (formatText.empty() && Lower(fs::path(renderOut).extension().string()) == ".png"))
        format = ImageFormat::Png;
    std::vector<int> layers{0, 1, 2, 3};
    if (layerText != "all")
        layers = {std::stoi(layerText)};
    const std::vector<RenderJob> jobs = PlanJobs(renderIn, renderOut, outDir, layers, format);
    if (const auto clash = OutputClash(jobs))
        return BadArguments(*render, *clash);
    if (!outDir.empty()) {
        std::error_code ec;
        fs::create_directories(outDir, ec);
        if (!fs::is_directory(outDir, ec))
            return Fail("cannot create the folder " + outDir);
    }
    return RenderAll(jobs, format);
}
