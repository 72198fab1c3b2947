// The conversions of the HSV adjustment, in single precision with the roundings
// that decide its pixels.
#pragma once

#include <cstdint>

namespace zirvane {

struct Hsv {
    float h;  // degrees, 0 <= h < 360, or -1 for a grey pixel
    float s;  // 0..1
    float v;  // 0..255, the largest channel
};

Hsv RgbToHsv(int r, int g, int b);
// Back to a pixel word 0x00RRGGBB; h may lie outside 0..360.
std::uint32_t HsvToRgb(float v, float s, float h);

}  // namespace zirvane
