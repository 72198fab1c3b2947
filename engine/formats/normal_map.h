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
// round((n + 1) / 2 * 255); a flat field is (128, 128, 255). In 16 bits the
// normal, worked out in double, becomes round((n + 1) / 2 * 65535) instead, so
// the low byte carries what the 8-bit map rounds away; a flat field is
// (32768, 32768, 65535).
//
// A layer rendered at side N = 256 s has s pixels to a texel, and S is a
// height in texels there, as every distance of a texture is: the slopes are
// s times the differences above, so the map at N is the 256 map with finer
// pixels, not s times flatter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/output_format.h"
#include "engine/formats/pixel_channel.h"
#include "engine/formats/png.h"
#include "engine/formats/texture_file.h"

namespace zirvane {

using HeightSource = PixelChannel;

struct NormalMapSettings {
    HeightSource source = HeightSource::Luma;
    double strength = 4;  // 0 to kStrongestNormalMap
    bool directX = false;
};

// The strongest a map may be: a rise from 0 to 255 ten thousand pixels high
// already leaves every slope all but upright.
inline constexpr double kStrongestNormalMap = 10000;

// "R", "G", "B" or "luma", in either case.
inline std::optional<HeightSource> ParseHeightSource(std::string_view name) { return ParsePixelChannel(name); }

inline constexpr const char* kNotFiniteStrength = "The strength must be a finite number.";

// The normal map of `pixels` as pixels 0x00RRGGBB, returned or written into
// `normals` (which may live on the heap: a layer is too large for a small stack).
Layer NormalMap(const Layer& pixels, const NormalMapSettings& settings);
void NormalMapInto(const Layer& pixels, const NormalMapSettings& settings, Layer& normals);
// The same normals in 16 bits: R, G, B of each pixel in turn, row 0 first.
std::vector<std::uint16_t> NormalMap16(LayerView pixels, const NormalMapSettings& settings);

// The normal map as the bytes of a 16-bit RGB PNG, and as a DDS whose BC5
// blocks hold the 8-bit map's X (red) and Y (green) with every mip level;
// empty when the PNG cannot be made.
std::vector<std::uint8_t> NormalMapPng16Bytes(LayerView pixels, const NormalMapSettings& settings,
                                              const PngSettings& png = PngSettings::Fast());
std::vector<std::uint8_t> NormalMapDdsBytes(LayerView pixels, const NormalMapSettings& settings);
// Bits a sample of a PNG normal map; Targa and DDS maps hold 8.
enum class NormalMapDepth { Eight, Sixteen };

// The normal map's file in an output format: the 8-bit map as Targa or PNG,
// the 16-bit PNG, or the BC5 DDS above, a PNG compressed as `png` says. Empty
// when it cannot be made, for 16 bits in any format but PNG, and for a
// strength that is not finite.
std::vector<std::uint8_t> NormalMapBytes(LayerView pixels, const NormalMapSettings& settings, OutputFormat format,
                                         NormalMapDepth depth = NormalMapDepth::Eight,
                                         const PngSettings& png = PngSettings::Fast());
// Writes the normal map of layer `layer` (0-3) in the format the path's
// extension names, in 16 bits when asked and that is PNG; an unknown
// extension or a strength that is not finite is refused, and nothing is written.
FileReport ExportNormalMap(LayerView pixels, const NormalMapSettings& settings, const std::string& path,
                           NormalMapDepth depth = NormalMapDepth::Eight, const PngSettings& png = PngSettings::Fast());
FileReport ExportNormalMap(const Engine& e, int layer, const NormalMapSettings& settings, const std::string& path,
                           NormalMapDepth depth = NormalMapDepth::Eight, const PngSettings& png = PngSettings::Fast());

}  // namespace zirvane
