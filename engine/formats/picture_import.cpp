#include "engine/formats/picture_import.h"

#include <array>

#include "engine/core/luma.h"

namespace zirvane {
namespace {

constexpr int kWhite = 255;
constexpr int kHalf = 128;  // luma 128 of 255 is the first light value

// A channel laid over black by its alpha, rounded to the nearest: the product
// over 255 is never halfway between two integers, so +127 rounds it.
int OverBlack(std::uint32_t channel, std::uint32_t alpha) { return int((channel * alpha + 127) / 255); }

int LumaOverBlack(std::uint32_t pixel)
{
    const std::uint32_t alpha = pixel >> 24;
    return Luma(OverBlack((pixel >> 16) & 255, alpha), OverBlack((pixel >> 8) & 255, alpha),
                OverBlack(pixel & 255, alpha));
}

}  // namespace

PictureBytes PictureFromPixels(std::span<const std::uint32_t, kPixels> pixels, Halftone halftone)
{
    PictureBytes picture{};
    // The error still to come for this row and the next, one spare entry at
    // each end so the neighbours off the picture need no test.
    std::array<int, kSide + 2> here{}, below{};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int value = LumaOverBlack(pixels[y * kSide + x]) + here[x + 1];
            const bool light = value >= kHalf;
            if (light)
                picture[y * 32 + (x >> 3)] |= std::uint8_t(1u << (x & 7));
            if (halftone == Halftone::FloydSteinberg) {
                // 7/16 right, 3/16 below left, 5/16 below, 1/16 below right;
                // the last share takes the rounding so no error is lost.
                const int error = value - (light ? kWhite : 0);
                const int right = error * 7 / 16, belowLeft = error * 3 / 16, straightBelow = error * 5 / 16;
                here[x + 2] += right;
                below[x] += belowLeft;
                below[x + 1] += straightBelow;
                below[x + 2] += error - right - belowLeft - straightBelow;
            }
        }
        here = below;
        below.fill(0);
    }
    return picture;
}

}  // namespace zirvane
