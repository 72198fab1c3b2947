// PNG export: a layer as 8-bit RGB, the same pixels as the Targa export, and
// the other images the exports write: 8-bit grey, 8-bit RGBA, 16-bit RGB.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/texture_file.h"

namespace zirvane {

// What ExportPng reports in a build without PNG.
inline constexpr const char* kPngUnavailable = "PNG files are not available in this build.";

// The row filters a PNG encoder may pick from, one bit each.
enum PngFilter : unsigned {
    kPngFilterNone = 1u << 0,
    kPngFilterSub = 1u << 1,
    kPngFilterUp = 1u << 2,
    kPngFilterAverage = 1u << 3,
    kPngFilterPaeth = 1u << 4,
    kPngFilterAll = 0x1Fu,
};

// How every PNG writer compresses: zlib's level and the filters the rows may
// take (with one, every row takes it; with several, the encoder picks one per
// row). It decides a file's size and the time to write it, never its pixels.
// Chosen by measurement (bench/png.cpp, figures in bench/README.md).
struct PngSettings {
    int level = 2;                     // zlib's, 0-9
    unsigned filters = kPngFilterUp;   // PngFilter bits

    // The default: level 2, every row Up, about 5 x faster than Best for
    // files about 17 % larger.
    static constexpr PngSettings Fast() { return {2, kPngFilterUp}; }
    // Level 6 with the filter picked per row: libpng's own defaults, the
    // bytes this system's PNG files always had.
    static constexpr PngSettings Best() { return {6, kPngFilterAll}; }
    bool operator==(const PngSettings&) const = default;
};

// "fast" or "best", as the command line names them; nothing for any other word.
std::optional<PngSettings> ParsePngCompression(std::string_view name);

// Encodes width x height pixels 0x00RRGGBB, row 0 first; empty on failure.
std::vector<std::uint8_t> PngBytes(const std::uint32_t* pixels, int width, int height,
                                   const PngSettings& settings = PngSettings::Fast());
std::vector<std::uint8_t> PngBytes(LayerView pixels, const PngSettings& settings = PngSettings::Fast());
// One byte a pixel; R, G, B, A bytes a pixel; R, G, B samples of 16 bits a
// pixel. Row 0 first, empty on failure.
std::vector<std::uint8_t> PngGreyBytes(const std::uint8_t* grey, int width, int height,
                                       const PngSettings& settings = PngSettings::Fast());
std::vector<std::uint8_t> PngRgbaBytes(const std::uint8_t* rgba, int width, int height,
                                       const PngSettings& settings = PngSettings::Fast());
std::vector<std::uint8_t> Png16Bytes(const std::uint16_t* rgb, int width, int height,
                                     const PngSettings& settings = PngSettings::Fast());
FileReport ExportPng(const Engine& e, int layer, const std::string& path,
                     const PngSettings& settings = PngSettings::Fast());

// Decodes a PNG of any colour type into pixels 0x00RRGGBB, row 0 first
// (transparency is dropped); false, with no pixels, when it is no PNG.
bool DecodePng(std::span<const std::uint8_t> file, std::vector<std::uint32_t>& pixels, int& width, int& height);

enum class PngProblem { None, NotPng, WrongSize };
struct PngRead {
    PngProblem problem = PngProblem::None;
    int width = 0, height = 0;  // what the header says
    std::string reason;         // why it is no PNG
};
// Decodes a PNG of exactly width x height pixels into words 0xAARRGGBB (alpha
// not premultiplied), row 0 first. The size comes from the header's bytes and
// another size is refused before anything is inflated; image data that would
// inflate past what the pixels need is refused too, so no small file costs
// much time or memory.
PngRead DecodePng(std::span<const std::uint8_t> file, int width, int height, std::vector<std::uint32_t>& pixels);

}  // namespace zirvane
