// Writes the files that Pillow and ImageMagick read back (pillow_reads_outputs.py,
// imagemagick_reads_dxt.py): each realistic input as every DDS format, grey,
// RGBA and 16-bit PNG and 32-bit Targa, the uncompressed top levels beside
// them, and manifest.json saying what to compare and how closely. Given the
// command line, it also has it write one file of each format from the first
// example texture (cli.NAME...), which the same decoders read.
//
//   write-output-samples FOLDER [ZIRVANE_CLI]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>

#include "engine/formats/file_io.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "inputs.h"
#include "squish_decode.h"

using namespace zirvane;
namespace fs = std::filesystem;

namespace {

struct Check {
    const char* what;
    std::vector<int> bands;     // of the decoded image
    std::vector<int> channels;  // of the reference, R, G, B, A
    double decibels;            // 0: exact
};

struct Sample {
    std::string file, reference;
    const char* mode;           // what the decoder is asked for
    const char* legacyFourCC;   // "DXT1"/"DXT5": the Pillow check rewrites the DX10 header to it
    bool imageMagick;           // ImageMagick reads it too (it reads 32-bit DDS as B, G, R, A whatever the masks)
    std::vector<Check> checks;
    int depth = 8;  // bits a sample in the file
};

bool Write(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    return WriteFileAtomically(path.string(), bytes).ok;
}

std::string Json(const Sample& s)
{
    const auto list = [](std::ostringstream& out, const std::vector<int>& v) {
        out << "[";
        for (std::size_t i = 0; i < v.size(); ++i)
            out << (i ? ", " : "") << v[i];
        out << "]";
    };
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << "{\"file\": \"" << s.file << "\", \"reference\": \"" << s.reference
        << "\", \"mode\": \"" << s.mode << "\", \"legacy\": ";
    if (s.legacyFourCC)
        out << "\"" << s.legacyFourCC << "\"";
    else
        out << "null";
    out << ", \"imagemagick\": " << (s.imageMagick ? "true" : "false") << ", \"depth\": " << s.depth
        << ", \"checks\": [";
    for (std::size_t i = 0; i < s.checks.size(); ++i) {
        const Check& c = s.checks[i];
        out << (i ? ", " : "") << "{\"what\": \"" << c.what << "\", \"bands\": ";
        list(out, c.bands);
        out << ", \"channels\": ";
        list(out, c.channels);
        out << ", \"psnr\": " << c.decibels << "}";
    }
    out << "]}";
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: write-output-samples FOLDER [ZIRVANE_CLI]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const auto inputs = outputs::RealisticInputs(false);
    if (inputs.empty()) {
        std::fprintf(stderr, "write-output-samples: the example textures did not load\n");
        return 1;
    }
    struct Format {
        const char* name;
        const char* image;  // what it is given, shared by the formats given the same
        DdsEncoding format;
        bool srgb;
        const char* mode;
        const char* legacy;
        bool imageMagick;
        std::vector<Check> checks;  // decibels: the bound the decoder must reach
        const char* cli;            // the command line's subcommand and options for it
    };
    const Format formats[] = {
        {"bc1", "layer", DdsEncoding::Bc1, false, "RGBA", nullptr, true, {{"colour", {0, 1, 2}, {0, 1, 2}, 32}}, "render"},
        {"bc1-srgb", "layer", DdsEncoding::Bc1, true, "RGBA", "DXT1", false, {{"colour", {0, 1, 2}, {0, 1, 2}, 32}},
         "render --srgb"},
        {"bc3", "layer-alpha", DdsEncoding::Bc3, false, "RGBA", nullptr, true,
         {{"colour", {0, 1, 2}, {0, 1, 2}, 32}, {"alpha", {3}, {3}, 40}}, "render --alpha 1.luma"},
        {"bc3-srgb", "layer-alpha", DdsEncoding::Bc3, true, "RGBA", "DXT5", false,
         {{"colour", {0, 1, 2}, {0, 1, 2}, 32}, {"alpha", {3}, {3}, 40}}, "render --dds bc3 --srgb --alpha 1.luma"},
        {"bc4", "luma", DdsEncoding::Bc4, false, "L", nullptr, false, {{"channel", {0}, {0}, 40}}, "render --channel luma"},
        {"bc5", "normals", DdsEncoding::Bc5, false, "RGB", nullptr, false, {{"X", {0}, {0}, 40}, {"Y", {1}, {1}, 40}},
         "normalmap"},
        {"rgba8", "layer-alpha", DdsEncoding::Rgba8, false, "RGBA", nullptr, false,
         {{"all", {0, 1, 2, 3}, {0, 1, 2, 3}, 0}}, "render --dds rgba8 --alpha 1.luma"},
        {"rgba8-srgb", "layer-alpha", DdsEncoding::Rgba8, true, "RGBA", nullptr, false,
         {{"all", {0, 1, 2, 3}, {0, 1, 2, 3}, 0}}, "pack --r 0.R --g 0.G --b 0.B --a 1.luma --dds rgba8 --srgb"},
    };
    std::string manifest = "[\n";
    bool ok = true;
    const auto add = [&](const Sample& sample) {
        manifest += (manifest.size() > 2 ? ",\n" : "") + Json(sample);
    };
    // A DDS file of `input` in format `f`, and its reference beside it.
    const auto addDds = [&](const outputs::Input& input, const Format& f, const std::string& name,
                            const std::vector<std::uint8_t>& file) {
        const RgbaImage top = outputs::ImageFor(input, f.format);
        const std::string reference = input.name + "." + f.image + ".rgba";
        ok = ok && file.size() > 148 && Write(folder / reference, top.bytes);
        if (!ok)
            return;
        // Where no encoder reaches a bound, the decoder must read the file as
        // closely as libsquish does, less half a decibel for its own rounding
        // of the interpolated colours.
        std::vector<std::uint8_t> decoded(top.bytes.size());
        if (f.format != DdsEncoding::Rgba8)
            outputs::Decode(&file[f.srgb ? 148 : 128], top.side, f.format, decoded);
        Sample sample{name, reference, f.mode, f.srgb ? f.legacy : nullptr, f.imageMagick, f.checks};
        for (Check& check : sample.checks)
            if (check.decibels > 0)
                check.decibels = std::min(check.decibels, outputs::Psnr(decoded, top.bytes, check.channels.front(),
                                                                        int(check.channels.size())) - 0.5);
        add(sample);
    };
    for (const outputs::Input& input : inputs) {
        const Layer& layer = input.engine->pixels(input.layer);
        for (const Format& f : formats) {
            const std::string name = input.name + "." + f.name + ".dds";
            const auto file = f.format == DdsEncoding::Bc5 ? NormalMapDdsBytes(layer, {})
                                                            : DdsBytes(outputs::ImageFor(input, f.format), f.format, f.srgb);
            ok = ok && Write(folder / name, file);
            addDds(input, f, name, file);
        }
        const RgbaImage rgba = outputs::ImageFor(input, DdsEncoding::Rgba8);
        const std::string stem = input.name;
        const auto grey = ChannelBytes(layer, PixelChannel::Luma);
        std::vector<std::uint8_t> greyReference(grey.size() * 4, 255);
        for (std::size_t i = 0; i < grey.size(); ++i)
            greyReference[4 * i] = grey[i];
        ok = ok && Write(folder / (stem + ".grey.png"), PngGreyBytes(grey.data(), kSide, kSide)) &&
             Write(folder / (stem + ".grey.rgba"), greyReference);
        add({stem + ".grey.png", stem + ".grey.rgba", "L", nullptr, false, {{"luma", {0}, {0}, 0}}});
        ok = ok && Write(folder / (stem + ".rgba.png"), PngRgbaBytes(rgba.bytes.data(), kSide, kSide)) &&
             Write(folder / (stem + ".rgba.tga"), TargaBytes(rgba, true));
        add({stem + ".rgba.png", stem + ".layer-alpha.rgba", "RGBA", nullptr, false, {{"all", {0, 1, 2, 3}, {0, 1, 2, 3}, 0}}});
        add({stem + ".rgba.tga", stem + ".layer-alpha.rgba", "RGBA", nullptr, true, {{"all", {0, 1, 2, 3}, {0, 1, 2, 3}, 0}}});
        // Pillow reads 16-bit colour as its high bytes; libpng reads all of it
        // in the engine tests.
        const auto normals = NormalMap16(layer, {});
        std::vector<std::uint8_t> high(std::size_t(kPixels) * 4, 255);
        for (int i = 0; i < kPixels; ++i)
            for (int c = 0; c < 3; ++c)
                high[4 * i + c] = std::uint8_t(normals[3 * i + c] >> 8);
        ok = ok && Write(folder / (stem + ".normal16.png"), NormalMapPng16Bytes(layer, {})) &&
             Write(folder / (stem + ".normal16.rgba"), high);
        add({stem + ".normal16.png", stem + ".normal16.rgba", "RGB", nullptr, false,
             {{"high bytes", {0, 1, 2}, {0, 1, 2}, 0}}, 16});
    }
    if (argc == 3) {
        // The command line's files of the first example's layer 0, alpha
        // from layer 1's luma as ImageFor has it, against the same references.
        const outputs::Input& input = inputs.front();
        const auto run = [&](const std::string& arguments, const std::string& name) {
            const std::string command = std::string("'") + argv[2] + "' " + arguments + " '" + input.file + "' -o '" +
                                        (folder / name).string() + "'";
            std::vector<std::uint8_t> bytes;
            if (std::system(command.c_str()) != 0 || !ReadWholeFile((folder / name).string(), bytes, 1 << 20)) {
                std::fprintf(stderr, "write-output-samples: failed: %s\n", command.c_str());
                ok = false;
            }
            return bytes;
        };
        for (const Format& f : formats) {
            const std::string name = "cli." + input.name + "." + f.name + ".dds";
            addDds(input, f, name, run(f.cli, name));
        }
        struct Other { const char* name; const char* arguments; Sample sample; };
        const std::string stem = "cli." + input.name;
        const Other others[] = {
            {".grey.png", "render --channel luma",
             {"", input.name + ".grey.rgba", "L", nullptr, false, {{"luma", {0}, {0}, 0}}}},
            {".rgba.png", "render --alpha 1.luma",
             {"", input.name + ".layer-alpha.rgba", "RGBA", nullptr, false, {{"all", {0, 1, 2, 3}, {0, 1, 2, 3}, 0}}}},
            {".rgba.tga", "pack --r 0.R --g 0.G --b 0.B --a 1.luma",
             {"", input.name + ".layer-alpha.rgba", "RGBA", nullptr, true, {{"all", {0, 1, 2, 3}, {0, 1, 2, 3}, 0}}}},
            {".normal16.png", "normalmap --depth 16",
             {"", input.name + ".normal16.rgba", "RGB", nullptr, false, {{"high bytes", {0, 1, 2}, {0, 1, 2}, 0}}, 16}},
        };
        for (const Other& other : others) {
            Sample sample = other.sample;
            sample.file = stem + other.name;
            run(other.arguments, sample.file);
            add(sample);
        }
    }
    std::ofstream(folder / "manifest.json") << manifest << "\n]\n";
    if (!ok)
        std::fprintf(stderr, "write-output-samples: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
