// The one picture importer: decoded image pixels become the 8192 bytes of a
// 1-bit picture, for a listing's file= PNG and the window's image import alike,
// so one image gives one picture whichever way it comes in.
//
// A pixel is a word 0xAARRGGBB with its alpha A not premultiplied (QImage's
// ARGB32 words, or libpng's RGBA bytes packed). Its colour is first laid over
// black, each channel c becoming (c A + 127) / 255 in integers, that is c A / 255
// rounded to the nearest: A = 255 keeps the colour, A = 0 is black. The luma of
// that colour (Luma, engine/core/luma.h) decides: a pixel of at least half
// luminance, luma >= 128, sets its bit and so selects colour 1; so grey 128 is
// light and grey 127 dark.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/engine.h"
#include "engine/formats/picture_file.h"

namespace zirvane {

enum class Halftone {
    Threshold,       // each pixel's bit by its own luma
    FloydSteinberg,  // the same luma and threshold, the error spread over the neighbours still to come
};

// The picture of 256 x 256 pixels, row 0 first: the bit of pixel (x, y) is
// bit x & 7 of byte y * 32 + x / 8, bit 0 leftmost.
PictureBytes PictureFromPixels(std::span<const std::uint32_t, kPixels> pixels, Halftone halftone);

}  // namespace zirvane
