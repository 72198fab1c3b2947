// PNG export: a layer as 8-bit RGB, the same pixels as the Targa export, and
// the other images the exports write: 8-bit grey, 8-bit RGBA, 16-bit RGB.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/texture_file.h"

namespace zirvane {

// What ExportPng reports in a build without PNG.
inline constexpr const char* kPngUnavailable = "PNG files are not available in this build.";

// Encodes width x height pixels 0x00RRGGBB, row 0 first; empty on failure.
std::vector<std::uint8_t> PngBytes(const std::uint32_t* pixels, int width, int height);
std::vector<std::uint8_t> PngBytes(const Layer& pixels);
// One byte a pixel; R, G, B, A bytes a pixel; R, G, B samples of 16 bits a
// pixel. Row 0 first, empty on failure.
std::vector<std::uint8_t> PngGreyBytes(const std::uint8_t* grey, int width, int height);
std::vector<std::uint8_t> PngRgbaBytes(const std::uint8_t* rgba, int width, int height);
std::vector<std::uint8_t> Png16Bytes(const std::uint16_t* rgb, int width, int height);
FileReport ExportPng(const Engine& e, int layer, const std::string& path);

// Decodes a PNG of any colour type into pixels 0x00RRGGBB, row 0 first
// (transparency is dropped); false, with no pixels, when it is no PNG.
bool DecodePng(std::span<const std::uint8_t> file, std::vector<std::uint32_t>& pixels, int& width, int& height);

}  // namespace zirvane
