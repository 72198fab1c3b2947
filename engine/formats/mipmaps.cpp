#include "engine/formats/mipmaps.h"

#include <array>
#include <cassert>
#include <memory>

#include "engine/formats/srgb_tables.h"

namespace zirvane {
namespace {

std::uint16_t Widened(std::uint8_t stored) { return std::uint16_t(stored * 257); }

// round(v / 257); 257 is odd, so no value lies halfway.
std::uint8_t Narrowed(std::uint16_t v) { return std::uint8_t((v + 128) / 257); }

}  // namespace

std::uint16_t SrgbToLinear(std::uint8_t stored) { return kSrgbToLinear[stored]; }

std::uint8_t LinearToSrgb(std::uint16_t linear)
{
    // Every 16-bit value's byte at once, from the steps: a lookup instead of a search per sample.
    static const auto stored = [] {
        auto table = std::make_unique<std::array<std::uint8_t, 65536>>();
        std::size_t byte = 0;
        for (std::size_t v = 0; v < table->size(); ++v) {
            while (byte < kLinearToSrgbStep.size() && v >= kLinearToSrgbStep[byte])
                ++byte;
            (*table)[v] = std::uint8_t(byte);
        }
        return table;
    }();
    return (*stored)[linear];
}

RgbaImage RgbaOfLayer(LayerView pixels)
{
    RgbaImage image{pixels.side, std::vector<std::uint8_t>(pixels.count() * 4)};
    for (std::size_t i = 0; i < pixels.count(); ++i) {
        image.bytes[4 * i] = std::uint8_t(pixels[i] >> 16);
        image.bytes[4 * i + 1] = std::uint8_t(pixels[i] >> 8);
        image.bytes[4 * i + 2] = std::uint8_t(pixels[i]);
        image.bytes[4 * i + 3] = 255;
    }
    return image;
}

void HalveWrapped(const std::uint16_t* source, int side, std::uint16_t* half)
{
    assert(side >= 2 && (side & (side - 1)) == 0);
    static constexpr std::uint32_t kWeights[4] = {1, 3, 3, 1};
    const int mask = side - 1, halfSide = side / 2;
    for (int y = 0; y < halfSide; ++y)
        for (int x = 0; x < halfSide; ++x)
            for (int c = 0; c < 4; ++c) {
                std::uint32_t sum = 0;
                for (int j = 0; j < 4; ++j) {
                    const int row = (2 * y - 1 + j) & mask;
                    std::uint32_t rowSum = 0;
                    for (int i = 0; i < 4; ++i)
                        rowSum += kWeights[i] * source[(std::size_t(row) * side + ((2 * x - 1 + i) & mask)) * 4 + c];
                    sum += kWeights[j] * rowSum;
                }
                // The weights add up to 64: round(sum / 64), halves up.
                half[(std::size_t(y) * halfSide + x) * 4 + c] = std::uint16_t((sum + 32) >> 6);
            }
}

std::vector<RgbaImage> MipChain(const RgbaImage& top, MipFiltering filtering)
{
    assert(top.side >= 1 && (top.side & (top.side - 1)) == 0);
    assert(top.bytes.size() == std::size_t(top.side) * top.side * 4);
    const bool linear = filtering == MipFiltering::LinearLight;
    // Colour channels decide their curve once; alpha is always a stored value.
    const auto widen = [&](std::size_t k, std::uint8_t b) { return linear && k % 4 != 3 ? SrgbToLinear(b) : Widened(b); };
    const auto narrow = [&](std::size_t k, std::uint16_t v) { return linear && k % 4 != 3 ? LinearToSrgb(v) : Narrowed(v); };

    std::vector<RgbaImage> chain{top};
    std::vector<std::uint16_t> level(top.bytes.size());
    for (std::size_t k = 0; k < level.size(); ++k)
        level[k] = widen(k, top.bytes[k]);
    for (int side = top.side; side > 1; side /= 2) {
        std::vector<std::uint16_t> half(level.size() / 4);
        HalveWrapped(level.data(), side, half.data());
        RgbaImage stored{side / 2, std::vector<std::uint8_t>(half.size())};
        for (std::size_t k = 0; k < half.size(); ++k)
            stored.bytes[k] = narrow(k, half[k]);
        chain.push_back(std::move(stored));
        level = std::move(half);
    }
    return chain;
}

}  // namespace zirvane
