// definitions/hsv.cpp — the conversions of the HSV adjustment. Every float
// below is a point where the value is rounded to single precision; the
// arithmetic between those points is double.
#include <algorithm>

#include "definitions/definitions.h"

namespace zirvane {

Hsv RgbToHsv(int r, int g, int b)
{
    const int v = std::max({r, g, b});
    const int m = std::min({r, g, b});
    float s = 0.0f;
    if (v != 0)
        s = float(double(v - m) / v);
    if (s == 0.0f)
        return {-1.0f, 0.0f, float(v)};
    // The tests run in this order, so on a tie red wins over green, green over blue.
    const double d = v - m;
    float h;
    if (r == v)
        h = float((g - b) / d);
    else if (g == v)
        h = float((b - r) / d + 2.0);
    else
        h = float((r - g) / d + 4.0);
    h = float(double(h) * 60.0);
    while (h < 0.0f)
        h = float(double(h) + 360.0);
    while (h >= 360.0f)
        h = float(double(h) - 360.0);
    return {h, s, float(v)};
}

std::uint32_t HsvToRgb(float v, float s, float h)
{
    double red = v, green = v, blue = v;
    if (s != 0.0f) {
        while (h >= 360.0f)
            h = float(double(h) - 360.0);
        while (h < 0.0f)
            h = float(double(h) + 360.0);
        // The double nearest 1/60 lies just below it.
        const float sector = float(double(h) * 0.016666666666666666);
        const int i = int(sector);
        const float f = float(double(sector) - i);
        const float p = float((1.0 - double(s)) * v);
        const float q = float((1.0 - double(s) * f) * v);
        const float t = float((1.0 - (1.0 - double(f)) * s) * v);
        switch (i) {
        case 1: red = q, green = v, blue = p; break;
        case 2: red = p, green = v, blue = t; break;
        case 3: red = p, green = q, blue = v; break;
        case 4: red = t, green = p, blue = v; break;
        case 5: red = v, green = p, blue = q; break;
        default: red = v, green = t, blue = p; break;  // sector 0
        }
    }
    auto byte = [](double c) { return std::uint32_t(std::min(c, 255.0)); };
    return byte(red) << 16 | byte(green) << 8 | byte(blue);
}

}  // namespace zirvane
