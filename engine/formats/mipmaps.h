// Mip chains that tile. Each level halves the one above it with a 4 x 4 filter
// that wraps around the edges, so a tileable texture stays tileable at every
// level: a 2 x 2 box never reads across an edge, this filter always does.
//
// Per axis the weights are [1 3 3 1] / 8 on source pixels 2x - 1 to 2x + 2
// (a cubic B-spline sampled halfway between source pixels, indices wrapping at
// the side), 64 in all over the 4 x 4 taps. The filter runs in 16 bits per
// channel: a channel's stored bytes become 16-bit values once, every level is
// worked out from the 16-bit level above it, and each level is stored back to
// bytes. Everything is integer arithmetic, so every level is the same on every
// platform.
//
// Stored values are filtered as they stand (a byte b is b * 257); in linear
// light the colour channels go through the sRGB curve first (alpha never does),
// by the integer tables of srgb_tables.h.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/layer_view.h"

namespace zirvane {

// side x side pixels, side a power of two, four bytes a pixel in R, G, B, A
// order, row 0 first.
struct RgbaImage {
    int side = 0;
    std::vector<std::uint8_t> bytes;
};

// A layer's pixels with alpha 255.
RgbaImage RgbaOfLayer(LayerView pixels);

enum class MipFiltering { StoredValues, LinearLight };

// The image and every level below it down to 1 x 1; level 0 is the image itself.
std::vector<RgbaImage> MipChain(const RgbaImage& top, MipFiltering filtering);

// One level down, on 16-bit channels: side x side pixels of four channels
// become side / 2 x side / 2.
void HalveWrapped(const std::uint16_t* source, int side, std::uint16_t* half);

// The sRGB curve between a stored byte and 16-bit linear light, both ways; a
// linear value is stored as the byte nearest to it on the sRGB scale.
std::uint16_t SrgbToLinear(std::uint8_t stored);
std::uint8_t LinearToSrgb(std::uint16_t linear);

}  // namespace zirvane
