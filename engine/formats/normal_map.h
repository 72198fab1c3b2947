// Normal-map export: one channel of a layer (or its luma) read as a height
// field and turned into an RGB tangent-space normal map. An export, like the
// Targa and PNG ones: it changes no layer and records nothing.
//
// Height h is the channel byte, 0-255, or the pixel's luma (Luma in
// engine/core/luma.h, white 255). The strength S is the
// height, in pixels, of a rise from 0 to 255: the slopes are central
// differences over the wrapped neighbours,
//   sx = S (h(x+1, y) - h(x-1, y)) / 510,  sy = S (h(x, y+1) - h(x, y-1)) / 510,
// with rows counted downwards, and the normal is normalize(-sx, +sy, 1) in the
// OpenGL convention: green points up the image, so the upper side of a bump
// (height rising with the row) leans up. DirectX's convention points green
// down: n = normalize(-sx, -sy, 1). Each component n becomes the byte
// round((n + 1) / 2 * 255); a flat field is (128, 128, 255).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/formats/texture_file.h"

namespace zirvane {

enum class HeightSource { Red, Green, Blue, Luma };

struct NormalMapSettings {
    HeightSource source = HeightSource::Luma;
    double strength = 4;
    bool directX = false;
};

// "R", "G", "B" or "luma", in either case.
std::optional<HeightSource> ParseHeightSource(std::string_view name);

// The normal map of `pixels` as pixels 0x00RRGGBB.
Layer NormalMap(const Layer& pixels, const NormalMapSettings& settings);
// Writes the normal map of layer `layer` (0-3) as a PNG image.
FileReport ExportNormalMap(const Engine& e, int layer, const NormalMapSettings& settings, const std::string& path);

}  // namespace zirvane
