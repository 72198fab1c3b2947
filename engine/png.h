// PNG export of one layer: 8-bit RGB, the same pixels as the Targa export.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/texture_file.h"

namespace zirvane {

// Encodes width x height pixels 0x00RRGGBB, row 0 first; empty on failure.
std::vector<std::uint8_t> PngBytes(const std::uint32_t* pixels, int width, int height);
std::vector<std::uint8_t> PngBytes(const Layer& pixels);
FileReport ExportPng(const Engine& e, int layer, const std::string& path);

}  // namespace zirvane
