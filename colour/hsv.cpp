// colour/hsv.cpp — hue rotation and saturation scaling through HSV. Every
// float below is a point where the value is rounded to single precision; the
// arithmetic between those points is double. The conversions RgbToHsv and
// HsvToRgb, one pixel at a time, are in definitions/.
#include <algorithm>

#include "colour/colour.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

// The pass does RgbToHsv, the adjustment and HsvToRgb for a row of pixels at
// a time, each step a branch-free loop over the row, so the compiler runs
// several pixels per instruction. It gives the same pixels as the two
// conversions because:
// - a grey pixel (d = 0) keeps saturation 0 through the adjustment, and with
//   saturation 0 p, q and t are all exactly V whatever the hue, so its hue
//   needs no -1 and its divisions get a harmless divisor of 1;
// - a coloured pixel's hue lies in -60..300 before its one wrap, the adjusted
//   hue in 0..720 before its one wrap, and the sector below 6, so each
//   "while" runs at most once and never for adjusted hues below 0;
// - adding 0.0 leaves every value here unchanged (none is -0).
inline void AdjustRow(std::uint32_t* pixels, double hueShift, float satFactor)
{
    constexpr int n = kSide;
    int top[n], span[n], numerator[n], offset[n], sector[n];
    float hue[n], saturation[n], fraction[n];
    for (int k = 0; k < n; ++k) {
        const int r = int((pixels[k] >> 16) & 255), g = int((pixels[k] >> 8) & 255), b = int(pixels[k] & 255);
        const int v = std::max(std::max(r, g), b);
        top[k] = v;
        span[k] = v - std::min(std::min(r, g), b);
        // Red wins a tie over green, green over blue.
        const int isRed = -(r == v), isGreen = -(g == v) & ~isRed, isBlue = ~(isRed | isGreen);
        numerator[k] = (isRed & (g - b)) | (isGreen & (b - r)) | (isBlue & (r - g));
        offset[k] = (isGreen & 2) | (isBlue & 4);
    }
    for (int k = 0; k < n; ++k) {
        const int d = span[k], v = top[k];
        saturation[k] = float(double(d) / double(v + (v == 0)));
        const float h = float(double(numerator[k]) / double(d + (d == 0)) + double(offset[k]));
        const float degrees = float(double(h) * 60.0);
        hue[k] = float(double(degrees) + (degrees < 0.0f ? 360.0 : 0.0));
    }
    for (int k = 0; k < n; ++k) {
        const float shifted = float(hueShift + double(hue[k]));
        saturation[k] = float(double(satFactor) * double(saturation[k]));
        const float wrapped = float(double(shifted) + (shifted >= 360.0f ? -360.0 : 0.0));
        // The double nearest 1/60 lies just below it.
        fraction[k] = float(double(wrapped) * 0.016666666666666666);
    }
    for (int k = 0; k < n; ++k)
        sector[k] = int(fraction[k]);
    for (int k = 0; k < n; ++k)
        fraction[k] = float(double(fraction[k]) - double(sector[k]));
    for (int k = 0; k < n; ++k) {
        const double v = top[k], s = saturation[k], f = fraction[k];
        // None of p, q, t exceeds V, so the clamp at 255 never acts.
        const int p = int(float((1.0 - s) * v));
        const int q = int(float((1.0 - s * f) * v));
        const int t = int(float((1.0 - (1.0 - f) * s) * v));
        const int i = sector[k], whole = top[k];
        const int i0 = -(i == 0), i1 = -(i == 1), i2 = -(i == 2), i3 = -(i == 3), i4 = -(i == 4), i5 = -(i == 5);
        const int red = ((i0 | i5) & whole) | (i1 & q) | (i4 & t) | ((i2 | i3) & p);
        const int green = ((i1 | i2) & whole) | (i0 & t) | (i3 & q) | ((i4 | i5) & p);
        const int blue = ((i3 | i4) & whole) | (i2 & t) | (i5 & q) | ((i0 | i1) & p);
        pixels[k] = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
    }
}

inline void AdjustRows(Layer& pixels, int firstRow, int endRow, double hueShift, float satFactor)
{
    for (int y = firstRow; y < endRow; ++y)
        AdjustRow(&pixels[y * kSide], hueShift, satFactor);
}

}  // namespace

void HsvAdjust(Engine& e, int layer, int hueAmount, int desaturation)
{
    hueAmount &= 255;
    desaturation &= 255;
    const double hueShift = hueAmount * 1.40625;  // a * 360 / 256, exact
    // The double nearest 1/255.
    const float satFactor = float((255 - desaturation) * 0.00392156862745098);
    Layer& pixels = e.pixels(layer);
    // Every pixel on its own, with two divisions: the rows are shared out.
    const auto adjustRows = WidestVersion<AdjustRows>();
    ForLightRowBands([&](int firstRow, int endRow) { adjustRows(pixels, firstRow, endRow, hueShift, satFactor); });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Hsv, {layer, hueAmount, desaturation}));
}

}  // namespace zirvane
