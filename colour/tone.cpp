// colour/tone.cpp — invert, contrast and brightness: every colour byte of a
// layer changes by the same rule.
#include <algorithm>

#include "colour/channel_map.h"
#include "colour/colour.h"
#include "engine/records.h"

namespace zirvane {

void InvertLayer(Engine& e, int layer)
{
    for (std::uint32_t& p : e.pixels(layer))
        p ^= 0xFFFFFF;
    ShowLayer(e, layer);
    Record(e, {31, std::uint8_t(layer)});
}

void ContrastLayer(Engine& e, int layer, int amount)
{
    const std::int16_t a = std::int16_t(amount & 255);
    MapColourBytes(e.pixels(layer), [a](std::int16_t v) {
        // (v - 128) * a / 32 truncated toward zero; clamping 128 plus that to
        // 1..255 is the clamp to -127..127 (not -128), so no byte becomes 0.
        // |v - 128| * a fits 16 bits.
        const std::int16_t t = std::int16_t(std::int16_t((v - 128) * a) / 32);
        return std::clamp(std::int16_t(128 + t), std::int16_t(1), std::int16_t(255));
    });
    ShowLayer(e, layer);
    Record(e, {30, std::uint8_t(layer), std::uint8_t(amount)});
}

// n / 127 truncated, for 0 <= n <= 32767: the high half of n * 33027, shifted
// six more places, is exact over that range.
inline std::uint16_t DivideBy127(std::uint16_t n)
{
    return std::uint16_t(std::uint16_t((std::uint32_t(n) * 33027u) >> 16) >> 6);
}

void BrightnessLayer(Engine& e, int layer, int amount)
{
    const int a = amount & 255;
    // Row a of the blend tables in the closed form their own test holds them
    // to, so the pass runs on many bytes at once. Both halves take one off a
    // product before dividing by 127 wherever the tables' extended-precision
    // evaluation falls just short of the exact quotient.
    if (a < 128) {
        // Multiply row: (a v - 1) / 127, and 0 where a v is 0.
        const std::uint16_t r = std::uint16_t(a);
        MapColourBytes(e.pixels(layer), [r](std::uint16_t v) {
            const std::uint16_t n = std::uint16_t(r * v);
            return DivideBy127(std::uint16_t(n - (n != 0)));
        });
    } else {
        // Screen row r = a - 128: n = 255 r + v (127 - r), exact only where r = 0 or v = 255.
        const std::uint16_t r = std::uint16_t(a - 128);
        const std::uint16_t base = std::uint16_t(255 * r), slope = std::uint16_t(127 - r);
        const std::uint16_t inexact = r != 0;
        MapColourBytes(e.pixels(layer), [base, slope, inexact](std::uint16_t v) {
            const std::uint16_t n = std::uint16_t(base + v * slope);
            return DivideBy127(std::uint16_t(n - (inexact & (v != 255))));
        });
    }
    ShowLayer(e, layer);
    Record(e, {33, std::uint8_t(layer), std::uint8_t(amount)});
}

}  // namespace zirvane
