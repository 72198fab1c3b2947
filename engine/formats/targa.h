// Targa export: one user layer as an uncompressed 24-bit image, rows bottom-up;
// other images as the same 24-bit form or as 32 bits with 8 alpha bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/mipmaps.h"
#include "engine/formats/texture_file.h"

namespace zirvane {

inline constexpr int kTargaSize = 18 + kPixels * 3;  // 196,626 bytes

std::vector<std::uint8_t> TargaBytes(LayerView pixels);
// Blue, green, red (and alpha, withAlpha) bytes a pixel.
std::vector<std::uint8_t> TargaBytes(const RgbaImage& image, bool withAlpha);
// Writes layer `layer` (0-3) to the file; changes no layer and records nothing.
FileReport ExportTarga(const Engine& e, int layer, const std::string& path);

}  // namespace zirvane
