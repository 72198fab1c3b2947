// zirvane-cli: renders, lists and builds texture files without the window.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/workers.h"
#include "engine/formats/channel_pack.h"
#include "engine/formats/dds.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/image_export.h"
#include "engine/formats/listing.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/output_format.h"
#include "engine/formats/quoting.h"
#include "engine/formats/texture_at.h"
#include "engine/formats/texture_file.h"
#include "zirvane/version.h"

using namespace zirvane;
namespace fs = std::filesystem;

namespace {

constexpr int kBadFile = 1;
constexpr int kBadArguments = 2;
// What -o takes to mean standard output.
constexpr const char* kStandardOutput = "-";
// Argument parsing messages repeat what was typed; this much of one is shown.
constexpr std::size_t kShownMessageBytes = 400;

// One input and the images it becomes: (layer, path) pairs.
struct RenderJob {
    std::string input;
    std::vector<std::pair<int, std::string>> outputs;
};

int Fail(const std::string& message)
{
    std::cerr << "zirvane-cli: " << message << "\n";
    return kBadFile;
}

// A file and what went wrong with it, as every message names them.
int Fail(const std::string& path, const FileReport& report) { return Fail(Shown(path) + ": " + report.OneLine()); }

int BadArguments(const CLI::App& command, const std::string& message)
{
    // A subcommand's usage line names the program before it.
    std::cerr << "zirvane-cli: " << message << "\n\n" << command.help(command.get_parent() ? "zirvane-cli" : "");
    return kBadArguments;
}

// --png-compression fast|best for a command that writes PNG images.
void AddPngCompression(CLI::App& command, std::string& text)
{
    command
        .add_option("--png-compression", text,
                    "PNG compression: fast (the default) or best (libpng's defaults: files about 15 % smaller, "
                    "5 times the time)")
        ->check(CLI::IsMember({"fast", "best"}))
        ->capture_default_str();
}

// The flags that choose what a render's images hold, the same for each layer
// it writes.
struct ImageFlags {
    std::optional<PixelChannel> channel;  // --channel: that channel alone
    std::optional<LayerChannel> alpha;    // --alpha
    std::optional<DdsEncoding> dds;       // --dds
    bool srgb = false;                    // --srgb
    PngSettings png;                      // --png-compression
};

ImageExport LayerExport(const ImageFlags& flags, int layer, OutputFormat format)
{
    ImageExport image{LayerColours(layer, flags.alpha), flags.channel.has_value(), format, flags.dds, flags.srgb,
                      flags.png};
    if (flags.channel)
        image.packing.red.channel = *flags.channel;
    return image;
}

// Why the flags cannot make the image, in the command's flag names (its alpha
// flag is `alphaFlag`); nothing when they can.
std::optional<std::string> FlagClash(const ImageExport& image, const std::string& alphaFlag)
{
    const std::string encoding = DdsFormatName(image.dds.value_or(DefaultDdsEncoding(image)));
    const std::string format = OutputFormatExtension(image.format) + 1;
    const std::string needsDds = " needs a DDS output (.dds, or --format dds), not " + format;
    switch (CheckImageExport(image)) {
    case ExportProblem::None: break;
    case ExportProblem::EncodingOutsideDds: return "--dds" + needsDds;
    case ExportProblem::SrgbOutsideDds: return "--srgb" + needsDds;
    case ExportProblem::GreyWithAlpha: return "--channel writes one channel, with no " + alphaFlag;
    case ExportProblem::GreyAsTarga: return "--channel writes a grey PNG or a BC4 DDS, not " + format;
    case ExportProblem::GreyOutsideBc4: return "--channel goes with --dds bc4, not " + encoding;
    case ExportProblem::AlphaWithoutRoom: return encoding + " holds no alpha: " + alphaFlag + " needs --dds bc3 or rgba8";
    case ExportProblem::SrgbWithoutForm:
        return "--srgb is for bc1, bc3 and rgba8: " + encoding + " holds no colour and has no sRGB form";
    }
    return std::nullopt;
}

// Bytes to standard output or a file.
FileReport WriteBytes(const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    if (bytes.empty())
        return FileReport::Problem(kCreationFailed, kFileError);
    return path == kStandardOutput ? WriteStandardOutput(bytes) : WriteFileAtomically(path, bytes);
}

// --size N for a command that renders: one of the render sides.
void AddSize(CLI::App& command, int& side)
{
    command
        .add_option("--size", side,
                    "Pixels a side of the images: " + RenderSidesText() +
                        "; the texture is rendered at that size, not scaled up")
        ->check(CLI::Validator(
            [](std::string& text) {
                int side = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
                const bool whole = error == std::errc() && end == text.data() + text.size();
                return whole && IsRenderSide(side) ? std::string()
                                                   : "must be " + RenderSidesText() + ", not " + Quoted(text);
            },
            "N"))
        ->capture_default_str();
}

// A file that does not load or an image that cannot be written: the message the
// window would show. Each file gets a render of its own.
std::optional<std::string> RenderOne(const RenderJob& job, const ImageFlags& flags, OutputFormat format, int side)
{
    std::optional<LayersAt> layers;
    const FileReport loaded = RenderTextureFileAt(job.input, side, layers);
    if (!loaded.ok)
        return loaded.OneLine();
    for (const auto& [layer, path] : job.outputs) {
        const FileReport written = WriteBytes(ImageExportBytes(ViewsOf(*layers), LayerExport(flags, layer, format)), path);
        if (!written.ok)
            return Shown(path) + ": " + written.OneLine();
    }
    return std::nullopt;
}

// How many files render at once: -j's count, else one for each core the
// process may use; never more than the files, nor more threads than the
// worker setting allows beside the calling one. Without -j, large sides also
// keep the renders held at once within about 2 GiB: a 4096 render holds its
// four layers of 64 MiB and a scratch layer or two.
std::size_t BatchThreads(std::optional<int> jobsOption, std::size_t files, int side)
{
    std::size_t threads = std::size_t(jobsOption ? *jobsOption : AllowedCores());
    if (!jobsOption) {
        const std::size_t perFile = std::size_t(6) * std::size_t(side) * std::size_t(side) * sizeof(std::uint32_t);
        threads = std::min(threads, std::max<std::size_t>(1, (std::size_t(2) << 30) / perFile));
    }
    if (WorkerLimit() >= 0)
        threads = std::min(threads, std::size_t(WorkerLimit()) + 1);
    return std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(files, 1));
}

// Renders every job, `threads` at once; a bad file is reported and the others
// still render. On a terminal a progress line counts the files done.
int RenderAll(const std::vector<RenderJob>& jobs, const ImageFlags& flags, OutputFormat format, int side,
              std::size_t threads)
{
    const bool progress = isatty(STDERR_FILENO);
    std::atomic<std::size_t> next{0};
    std::mutex reporting;
    std::size_t done = 0, failed = 0;
    const auto work = [&] {
        // With one file on each thread, a file's own operations would only
        // crowd the cores with more threads.
        std::optional<CallingThreadOnly> alone;
        if (threads > 1)
            alone.emplace();
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const auto problem = RenderOne(jobs[i], flags, format, side);
            const std::lock_guard<std::mutex> guard(reporting);
            ++done;
            if (problem) {
                ++failed;
                std::cerr << (progress ? "\r\x1b[K" : "") << "zirvane-cli: " << Shown(jobs[i].input) << ": "
                          << *problem << "\n";
            }
            if (progress)
                std::cerr << "\r\x1b[KRendered " << done << " of " << jobs.size() << " files"
                          << (failed ? ", " + std::to_string(failed) + " failed" : std::string()) << std::flush;
        }
    };
    std::vector<std::thread> started;
    try {
        for (std::size_t w = 1; w < threads; ++w)
            started.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads: the ones running share out the files.
    }
    work();
    for (std::thread& thread : started)
        thread.join();
    if (progress)
        std::cerr << "\n";
    return failed ? kBadFile : 0;
}

// The images each input becomes: OUT itself, or NAME.EXT in the output folder,
// with _0 to _3 before the extension for all four layers.
std::vector<RenderJob> PlanJobs(const std::vector<std::string>& inputs, const std::string& output,
                                const std::string& outDir, const std::vector<int>& layers, OutputFormat format)
{
    const bool all = layers.size() > 1;
    std::vector<RenderJob> jobs;
    for (const std::string& input : inputs) {
        RenderJob job{input, {}};
        if (output == kStandardOutput) {
            job.outputs.emplace_back(layers.front(), output);
            jobs.push_back(std::move(job));
            continue;
        }
        fs::path base = output.empty() ? fs::path(outDir) / fs::path(input).stem() : fs::path(output);
        std::string extension = OutputFormatExtension(format);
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

// Two inputs writing the same image would race for it, and an image written
// over an input destroys it: both are found before anything is read, by the
// files themselves (device and inode), however their paths are spelled.
std::optional<std::string> OutputClash(const std::vector<RenderJob>& jobs)
{
    std::map<FileIdentity, const std::string*> inputs;
    for (const RenderJob& job : jobs)
        if (const auto identity = IdentityOf(job.input))
            inputs.emplace(*identity, &job.input);
    std::map<fs::path, const std::string*> writers;
    for (const RenderJob& job : jobs)
        for (const auto& [layer, path] : job.outputs) {
            if (path == kStandardOutput)
                continue;
            if (const auto identity = IdentityOf(path); identity && inputs.count(*identity))
                return Shown(path) + " is the input " + Shown(*inputs[*identity]) + " itself: writing it would destroy it";
            const auto [at, added] = writers.emplace(fs::absolute(path).lexically_normal(), &job.input);
            if (!added)
                return Shown(*at->second) + " and " + Shown(job.input) + " would both write " + Shown(path);
        }
    return std::nullopt;
}

// The output must not be the file read to make it.
std::optional<std::string> OverwritesInput(const std::string& output, const std::vector<std::string>& inputs)
{
    if (output == kStandardOutput)
        return std::nullopt;
    const auto written = IdentityOf(output);
    if (!written)
        return std::nullopt;
    for (const std::string& input : inputs)
        if (IdentityOf(input) == written)
            return Shown(output) + " is the input " + Shown(input) + " itself: writing it would destroy it";
    return std::nullopt;
}

int Dump(const std::string& in)
{
    std::vector<std::uint8_t> bytes;
    if (const FileReport read = ReadTextureFile(in, bytes); !read.ok)
        return Fail(in, read);
    std::string listing;
    if (const FileReport report = DumpTexture(bytes, listing); !report.ok)
        return Fail(in, report);
    if (const FileReport written = WriteStandardOutput(listing); !written.ok)
        return Fail(written.OneLine());
    return 0;
}

// Builds a listing ("-" reads it from standard input) into a texture file;
// on any error nothing is written.
int Build(const CLI::App& command, const std::string& in, const std::string& out, bool anywhere)
{
    const bool fromInput = in == "-";
    if (!fromInput)
        if (const auto clash = OverwritesInput(out, {in}))
            return BadArguments(command, *clash);
    std::vector<std::uint8_t> bytes;
    const FileRead read = fromInput ? ReadStandardInput(bytes, kLongestListing) : ReadFileBytes(in, bytes, kLongestListing);
    const std::string name = fromInput ? "standard input" : Shown(in);
    if (read.result == ReadResult::TooLong)
        return Fail(name + ": a listing is at most " + kLongestListingText + " long");
    if (read.result == ReadResult::Failed)
        return Fail("cannot read the listing " + name + ": " + read.reason);
    ListingFiles files;
    files.folder = fromInput ? std::string(".") : fs::path(in).parent_path().string();
    files.anywhere = anywhere;
    const BuiltTexture built = BuildTexture(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), files);
    const std::string where = fromInput ? "-" : Shown(in);
    for (const ListingError& warning : built.warnings)
        std::cerr << where << ":" << warning.line << ":" << warning.column << ": warning: " << warning.message << "\n";
    if (built.error) {
        std::cerr << where << ":" << built.error->line << ":" << built.error->column << ": " << built.error->message
                  << "\n";
        return kBadFile;
    }
    if (out == kStandardOutput) {
        const FileReport written = WriteStandardOutput(built.file);
        return written.ok ? 0 : Fail(written.OneLine());
    }
    if (const auto clash = OverwritesInput(out, built.filesRead))
        return BadArguments(command, *clash);
    const FileReport written = WriteFileAtomically(out, built.file);
    return written.ok ? 0 : Fail(out, written);
}

// Renders one texture file at `side` and writes the image `make` makes of its
// layers.
template <class Make>
int WriteOneImage(const std::string& in, const std::string& out, int side, Make make)
{
    std::optional<LayersAt> layers;
    const FileReport loaded = RenderTextureFileAt(in, side, layers);
    if (!loaded.ok)
        return Fail(in, loaded);
    const FileReport written = WriteBytes(make(ViewsOf(*layers)), out);
    return written.ok ? 0 : Fail(out, written);
}

// "L.C" for --alpha and pack's channels.
CLI::Validator ChannelSourceCheck()
{
    return CLI::Validator(
        [](std::string& text) {
            return ParseChannelSource(text) ? std::string()
                                            : Quoted(text) + " is no channel source: write " + kChannelSourceForm;
        },
        "L.C");
}

std::optional<LayerChannel> SourceOf(const std::string& text)
{
    return text.empty() ? std::nullopt : ParseChannelSource(text);
}

// The format of -o's file, or of the images of --out-dir: -o's extension
// decides and --format must agree; standard output needs --format; an output
// folder takes --format, Targa without it.
FormatChoice OutputFormatOf(const std::string& out, const std::string& named)
{
    if (out.empty())
        return ChooseOutputFormat("", named.empty() ? "tga" : named);
    return ChooseOutputFormat(out == kStandardOutput ? std::string() : out, named);
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Zirvane texture files from the command line", "zirvane-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("zirvane-cli ") + ZIRVANE_VERSION_STRING,
                         "Print the version and exit");
    const auto formats = CLI::IsMember({"tga", "png", "dds"}, CLI::ignore_case);
    const auto encodings = CLI::IsMember({"bc1", "bc3", "bc4", "bc5", "rgba8"}, CLI::ignore_case);
    const auto channels = CLI::IsMember({"R", "G", "B", "luma"}, CLI::ignore_case);
    const char* srgbHelp = "Mark the DDS as sRGB and filter its mip levels in linear light: bc1, bc3 and rgba8 only";

    std::vector<std::string> renderIn;
    std::string renderOut, outDir, layerText = "0", formatText, renderChannel, renderAlpha, renderDds;
    bool renderSrgb = false;
    auto* render = app.add_subcommand("render", "Load texture files and write layers as Targa, PNG or DDS images");
    render->add_option("inputs", renderIn, "Texture files (.pxw)")->required();
    auto* outputOption = render->add_option(
        "-o,--output", renderOut, "Image to write for a single input (.tga, .png or .dds), - for standard output");
    render->add_option("--out-dir", outDir, "Folder for the images of every input, each named after its file")
        ->excludes(outputOption);
    render->add_option("--layer", layerText, "Layer to write: 0-3, or all for four images NAME_0 to NAME_3")
        ->check(CLI::IsMember({"0", "1", "2", "3", "all"}));
    std::optional<int> jobsOption;
    // Each file at once holds its render: about 4 MB at 256, 256 MB at 4096.
    render->add_option("-j,--jobs", jobsOption, "Files to render at once, 1-256 (default: one for each core the process may use)")
        ->check(CLI::Range(1, 256));
    render
        ->add_option("--format", formatText,
                     "Image format: tga, png or dds; -o's extension decides and this must agree; needed for -o -, "
                     "Targa for --out-dir without it")
        ->check(formats);
    render
        ->add_option("--channel", renderChannel,
                     "One channel of the layer alone: R, G, B or luma = (77 R + 150 G + 29 B) >> 8, as an 8-bit grey "
                     "PNG or a BC4 DDS")
        ->check(channels);
    render
        ->add_option("--alpha", renderAlpha,
                     "Alpha from a layer's channel, L.C (2.R, 3.luma): an RGBA PNG, a 32-bit Targa, a BC3 or rgba8 DDS")
        ->check(ChannelSourceCheck());
    render
        ->add_option("--dds", renderDds,
                     "DDS encoding, always with every mip level: bc1 (the default; bc3 with --alpha, bc4 with "
                     "--channel), bc3 or rgba8 (alpha from --alpha, else 255), bc4 (--channel's channel, else R) or "
                     "bc5 (R and G)")
        ->check(encodings);
    render->add_flag("--srgb", renderSrgb, srgbHelp);
    std::string pngText = "fast";
    AddPngCompression(*render, pngText);
    int side = kSide;
    AddSize(*render, side);

    std::string dumpIn;
    auto* dump = app.add_subcommand("dump", "List a texture file's records as a listing that build turns back into it");
    dump->add_option("input", dumpIn, "Texture file (.pxw)")->required();

    std::string buildIn, buildOut;
    bool anywhere = false;
    auto* build = app.add_subcommand("build", "Build a listing into a texture file");
    build->add_option("listing", buildIn, "Listing to read, - for standard input")->required();
    build->add_option("-o,--output", buildOut, "Texture file to write (.pxw), - for standard output")->required();
    build->add_flag("--allow-outside-files", anywhere,
                    "Let file= read any file, not only files inside the listing's folder");

    std::string normalIn, normalOut, channelText = "luma", normalFormatText;
    int normalLayer = 0, normalDepth = 8;
    NormalMapSettings normalSettings;
    auto* normalmap = app.add_subcommand(
        "normalmap", "Write a layer's channel, read as a height field, as a tangent-space normal map");
    normalmap->add_option("input", normalIn, "Texture file (.pxw)")->required();
    normalmap->add_option("-o,--output", normalOut, "Image to write (.png, .tga, or .dds for BC5), - for standard output")
        ->required();
    normalmap->add_option("--format", normalFormatText, "Image format: tga, png or dds; needed for -o -")->check(formats);
    normalmap->add_option("--layer", normalLayer, "Layer to read: 0-3")->check(CLI::Range(0, 3))->capture_default_str();
    normalmap->add_option("--channel", channelText, "Height channel: R, G, B or luma = (77 R + 150 G + 29 B) >> 8")
        ->check(channels)
        ->capture_default_str();
    normalmap
        ->add_option("--strength", normalSettings.strength,
                     "Height in pixels of a rise from 0 to 255; larger makes steeper normals")
        ->check(CLI::Range(0.0, kStrongestNormalMap))
        ->capture_default_str();
    normalmap->add_flag("--directx", normalSettings.directX,
                        "DirectX convention: green points down the image (default OpenGL: green up)");
    normalmap
        ->add_option("--depth", normalDepth,
                     "Bits a sample of a PNG: 8, or 16 for the normals worked out in double (Targa and DDS hold 8)")
        ->check(CLI::IsMember({8, 16}))
        ->capture_default_str();
    AddPngCompression(*normalmap, pngText);
    AddSize(*normalmap, side);

    std::string packIn, packOut, packFormatText, packDds;
    std::array<std::string, 4> packSources;  // R, G, B, A
    bool packSrgb = false;
    auto* pack = app.add_subcommand(
        "pack", "Write one image whose red, green, blue and alpha each come from any layer's channel");
    pack->add_option("input", packIn, "Texture file (.pxw)")->required();
    pack->add_option("-o,--output", packOut, "Image to write (.png, .tga or .dds), - for standard output")->required();
    pack->add_option("--format", packFormatText, "Image format: tga, png or dds; needed for -o -")->check(formats);
    const char* packNames[] = {"--r", "--g", "--b", "--a"};
    const char* packHelp[] = {
        "Red from a layer's channel: L.C, L a layer 0-3 and C one of R, G, B or luma (1.R, 3.luma)",
        "Green from a layer's channel, L.C",
        "Blue from a layer's channel, L.C",
        "Alpha from a layer's channel, L.C (else 255): an RGBA PNG, a 32-bit Targa, a BC3 or rgba8 DDS",
    };
    for (int c = 0; c < 4; ++c) {
        CLI::Option* option = pack->add_option(packNames[c], packSources[c], packHelp[c])->check(ChannelSourceCheck());
        if (c < 3)
            option->required();
    }
    pack->add_option("--dds", packDds,
                     "DDS encoding, always with every mip level: bc1 (the default; bc3 with --a), bc3 or rgba8 "
                     "(alpha from --a, else 255), bc4 (red alone) or bc5 (red and green)")
        ->check(encodings);
    pack->add_flag("--srgb", packSrgb, srgbHelp);
    AddPngCompression(*pack, pngText);
    AddSize(*pack, side);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0)
            return app.exit(error);  // --help, --version
        const CLI::App* chosen = &app;
        for (const CLI::App* command : {render, dump, build, normalmap, pack})
            if (*command)
                chosen = command;
        return BadArguments(*chosen, Shown(error.what(), kShownMessageBytes));
    }

    if (*dump)
        return Dump(dumpIn);
    if (*build)
        return Build(*build, buildIn, buildOut, anywhere);
    if (*normalmap) {
        // A range check lets NaN through: no comparison with it is true.
        if (!std::isfinite(normalSettings.strength))
            return BadArguments(*normalmap, "--strength must be a finite number 0-" + std::to_string(int(kStrongestNormalMap)));
        const FormatChoice format = OutputFormatOf(normalOut, normalFormatText);
        if (!format.format)
            return BadArguments(*normalmap, format.refusal);
        const NormalMapDepth depth = normalDepth == 16 ? NormalMapDepth::Sixteen : NormalMapDepth::Eight;
        if (depth == NormalMapDepth::Sixteen && *format.format != OutputFormat::Png)
            return BadArguments(*normalmap, std::string("--depth 16 needs a PNG output, not ") +
                                                (OutputFormatExtension(*format.format) + 1) +
                                                ": Targa and DDS normal maps hold 8 bits");
        if (const auto clash = OverwritesInput(normalOut, {normalIn}))
            return BadArguments(*normalmap, *clash);
        normalSettings.source = *ParseHeightSource(channelText);
        return WriteOneImage(normalIn, normalOut, side, [&](const LayerViews& layers) {
            return NormalMapBytes(layers[std::size_t(normalLayer)], normalSettings, *format.format, depth,
                                  *ParsePngCompression(pngText));
        });
    }
    if (*pack) {
        const FormatChoice format = OutputFormatOf(packOut, packFormatText);
        if (!format.format)
            return BadArguments(*pack, format.refusal);
        ImageExport image{{*SourceOf(packSources[0]), *SourceOf(packSources[1]), *SourceOf(packSources[2]),
                           SourceOf(packSources[3])},
                          false,
                          *format.format,
                          packDds.empty() ? std::nullopt : ParseDdsFormat(packDds),
                          packSrgb,
                          *ParsePngCompression(pngText)};
        if (const auto clash = FlagClash(image, "--a"))
            return BadArguments(*pack, *clash);
        if (const auto clash = OverwritesInput(packOut, {packIn}))
            return BadArguments(*pack, *clash);
        return WriteOneImage(packIn, packOut, side, [&](const LayerViews& layers) { return ImageExportBytes(layers, image); });
    }

    if (renderOut.empty() && outDir.empty())
        return BadArguments(*render, "render needs -o OUT for one file or --out-dir DIR");
    if (!renderOut.empty() && renderIn.size() > 1)
        return BadArguments(*render, "-o takes one input; use --out-dir DIR for several");
    if (renderOut == kStandardOutput && layerText == "all")
        return BadArguments(*render, "-o - writes one image: choose one --layer");
    if (!renderChannel.empty() && layerText == "all")
        return BadArguments(*render, "--channel writes one channel of one layer: choose one --layer, not all");
    const FormatChoice format = OutputFormatOf(renderOut, formatText);
    if (!format.format)
        return BadArguments(*render, format.refusal);
    std::vector<int> layers{0, 1, 2, 3};
    if (layerText != "all")
        layers = {std::stoi(layerText)};
    const ImageFlags flags{renderChannel.empty() ? std::nullopt : ParsePixelChannel(renderChannel),
                           SourceOf(renderAlpha), renderDds.empty() ? std::nullopt : ParseDdsFormat(renderDds),
                           renderSrgb, *ParsePngCompression(pngText)};
    if (const auto clash = FlagClash(LayerExport(flags, layers.front(), *format.format), "--alpha"))
        return BadArguments(*render, *clash);
    std::vector<std::string> inputs;
    for (const std::string& input : renderIn) {
        if (IsSaveLeftover(fs::path(input).filename().string()))
            std::cerr << "zirvane-cli: " << Shown(input) << ": skipped: a temporary file an interrupted save left\n";
        else
            inputs.push_back(input);
    }
    const std::vector<RenderJob> jobs = PlanJobs(inputs, renderOut, outDir, layers, *format.format);
    if (const auto clash = OutputClash(jobs))
        return BadArguments(*render, *clash);
    if (!outDir.empty()) {
        std::error_code ec;
        fs::create_directories(outDir, ec);
        if (!fs::is_directory(outDir, ec))
            return Fail("cannot create the folder " + Shown(outDir));
    }
    return jobs.empty() ? 0 : RenderAll(jobs, flags, *format.format, side, BatchThreads(jobsOption, jobs.size(), side));
}
