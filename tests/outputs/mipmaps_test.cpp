// Mip chains: every level against a wrap-around downsample written out
// plainly, edges that behave as the middle of the torus, the sRGB curve's
// integer tables, and filtering on stored values against linear light.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/formats/mipmaps.h"
#include "inputs.h"

namespace zirvane {
namespace {

// The next level, straight from the definition: the pixel (x, y) of the half
// level sits halfway between source pixels 2x and 2x + 1 (and rows 2y, 2y + 1),
// and takes 1/8, 3/8, 3/8, 1/8 of the source pixels 1.5 and 0.5 to either side
// along each axis, positions taken around the torus.
std::vector<std::uint16_t> PlainHalf(const std::vector<std::uint16_t>& level, int side)
{
    const int weights[4] = {1, 3, 3, 1};
    const auto around = [&](int position) { return ((position % side) + side) % side; };
    const int half = side / 2;
    std::vector<std::uint16_t> out(std::size_t(half) * half * 4);
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x)
            for (int c = 0; c < 4; ++c) {
                long total = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i)
                        total += weights[i] * weights[j] *
                                 level[(std::size_t(around(2 * y - 1 + j)) * side + around(2 * x - 1 + i)) * 4 + c];
                out[(std::size_t(y) * half + x) * 4 + c] = std::uint16_t(std::floor(total / 64.0 + 0.5));
            }
    return out;
}

// The whole chain built from PlainHalf, stored through the same curves.
std::vector<RgbaImage> PlainChain(const RgbaImage& top, MipFiltering filtering)
{
    const auto linear = [&](std::size_t k) { return filtering == MipFiltering::LinearLight && k % 4 != 3; };
    std::vector<std::uint16_t> level(top.bytes.size());
    for (std::size_t k = 0; k < level.size(); ++k)
        level[k] = linear(k) ? SrgbToLinear(top.bytes[k]) : std::uint16_t(top.bytes[k] * 257);
    std::vector<RgbaImage> chain{top};
    for (int side = top.side; side > 1; side /= 2) {
        level = PlainHalf(level, side);
        RgbaImage stored{side / 2, std::vector<std::uint8_t>(level.size())};
        for (std::size_t k = 0; k < level.size(); ++k)
            stored.bytes[k] = linear(k) ? LinearToSrgb(level[k]) : std::uint8_t(std::lround(level[k] / 257.0));
        chain.push_back(stored);
    }
    return chain;
}

RgbaImage Pattern(int side, std::uint32_t seed)
{
    RgbaImage image{side, std::vector<std::uint8_t>(std::size_t(side) * side * 4)};
    for (std::size_t k = 0; k < image.bytes.size(); ++k)
        image.bytes[k] = std::uint8_t((k * 2654435761u + seed) >> 13);
    return image;
}

// The image moved `shift` pixels right and down around the torus.
RgbaImage Shifted(const RgbaImage& image, int shift)
{
    RgbaImage moved{image.side, std::vector<std::uint8_t>(image.bytes.size())};
    const int side = image.side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            std::copy_n(&image.bytes[(std::size_t(y) * side + x) * 4], 4,
                        &moved.bytes[(std::size_t((y + shift) % side) * side + (x + shift) % side) * 4]);
    return moved;
}

TEST(MipChain, EveryLevelIsTheWrapAroundDownsampleOfTheOneAbove)
{
    const auto inputs = outputs::RealisticInputs(false);
    ASSERT_FALSE(inputs.empty());
    std::vector<std::pair<std::string, RgbaImage>> images;
    for (const auto& input : inputs)
        images.emplace_back(input.name, outputs::ImageFor(input, DdsEncoding::Rgba8));
    for (int side : {8, 2, 1})
        images.emplace_back("pattern " + std::to_string(side), Pattern(side, 99));
    for (const auto& [name, image] : images)
        for (MipFiltering filtering : {MipFiltering::StoredValues, MipFiltering::LinearLight}) {
            const auto chain = MipChain(image, filtering);
            const auto plain = PlainChain(image, filtering);
            ASSERT_EQ(chain.size(), plain.size()) << name;
            EXPECT_EQ(chain.back().side, 1) << name;
            for (std::size_t level = 0; level < chain.size(); ++level) {
                EXPECT_EQ(chain[level].side, image.side >> level) << name;
                EXPECT_EQ(chain[level].bytes, plain[level].bytes)
                    << name << ", level " << level << (filtering == MipFiltering::LinearLight ? ", linear light" : "");
            }
        }
}

TEST(MipChain, EdgesFilterAsTheMiddleOfTheTorusDoes)
{
    // Moving the image by half its side puts its edges in the middle: every
    // level then moves by half its own side and is otherwise the same, so its
    // left and right columns (top and bottom rows) were neighbours all along.
    const auto inputs = outputs::RealisticInputs(false);
    ASSERT_FALSE(inputs.empty());
    for (const RgbaImage& image : {outputs::ImageFor(inputs.back(), DdsEncoding::Rgba8), Pattern(16, 5)})
        for (MipFiltering filtering : {MipFiltering::StoredValues, MipFiltering::LinearLight}) {
            const auto chain = MipChain(image, filtering);
            const auto moved = MipChain(Shifted(image, image.side / 2), filtering);
            for (std::size_t level = 0; level < chain.size(); ++level)
                EXPECT_EQ(moved[level].bytes, Shifted(chain[level], chain[level].side / 2).bytes)
                    << "side " << image.side << ", level " << level;
        }
    // One bright column 0: the first column below takes 3/8 of it, the last
    // column, across the edge, 1/8; a 2 x 2 box would leave the last one dark.
    RgbaImage column{8, std::vector<std::uint8_t>(8 * 8 * 4, 0)};
    for (int y = 0; y < 8; ++y)
        column.bytes[std::size_t(y) * 8 * 4] = 255;
    const RgbaImage half = MipChain(column, MipFiltering::StoredValues)[1];
    EXPECT_EQ(half.bytes[0], 96);            // round(255 * 3 / 8)
    EXPECT_EQ(half.bytes[3 * 4], 32);        // round(255 / 8), column 3 of 4
    EXPECT_EQ(half.bytes[3 * 4 * 4 + 12], 32);  // the same in the last row
    EXPECT_EQ(half.bytes[1 * 4], 0);
}

TEST(MipChain, FlatImagesStayFlatAndLinearLightDarkensLess)
{
    // A flat image keeps its bytes at every level on either curve; a one-pixel
    // checkerboard of 0 and 255 halves to even grey: 128 as stored, the sRGB
    // byte of half the light (188) in linear light, alpha always stored.
    struct Case {
        const char* what;
        bool checkerboard;
        std::uint8_t value;
        MipFiltering filtering;
        std::array<std::uint8_t, 4> below;
    };
    const Case cases[] = {
        {"flat 0", false, 0, MipFiltering::LinearLight, {0, 0, 0, 0}},
        {"flat 1", false, 1, MipFiltering::LinearLight, {1, 1, 1, 1}},
        {"flat 77", false, 77, MipFiltering::StoredValues, {77, 77, 77, 77}},
        {"flat 254", false, 254, MipFiltering::LinearLight, {254, 254, 254, 254}},
        {"flat 255", false, 255, MipFiltering::LinearLight, {255, 255, 255, 255}},
        {"checkerboard stored", true, 255, MipFiltering::StoredValues, {128, 128, 128, 128}},
        {"checkerboard linear", true, 255, MipFiltering::LinearLight, {188, 188, 188, 128}},
    };
    for (const Case& c : cases) {
        RgbaImage image{16, std::vector<std::uint8_t>(16 * 16 * 4)};
        for (std::size_t k = 0; k < image.bytes.size(); ++k)
            image.bytes[k] = c.checkerboard && ((k / 4 % 16 + k / 64) & 1) == 0 ? 0 : c.value;
        const auto chain = MipChain(image, c.filtering);
        for (std::size_t level = 1; level < chain.size(); ++level)
            for (std::size_t k = 0; k < chain[level].bytes.size(); ++k)
                ASSERT_EQ(chain[level].bytes[k], c.below[k % 4]) << c.what << ", level " << level << ", byte " << k;
    }
}

TEST(SrgbCurve, TablesFollowTheCurveAndStoreEveryByteBackAsItself)
{
    // The tables are exact; here the curve in double precision checks them
    // to within its own error, which no table byte depends on.
    const auto curve = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    for (int b = 0; b < 256; ++b) {
        const double linear = 65535 * curve(b / 255.0);
        EXPECT_LE(std::abs(SrgbToLinear(std::uint8_t(b)) - linear), 0.5 + 1e-6) << b;
        EXPECT_EQ(LinearToSrgb(SrgbToLinear(std::uint8_t(b))), b);
        if (b > 0) {
            EXPECT_LT(SrgbToLinear(std::uint8_t(b - 1)), SrgbToLinear(std::uint8_t(b)));
        }
    }
    // A linear value is stored as the byte nearest on the sRGB scale: the
    // steps sit at the light of each midpoint (k + 0.5) / 255.
    for (int k = 0; k < 255; ++k) {
        const double midpoint = 65535 * curve((k + 0.5) / 255);
        const auto step = std::uint16_t(std::ceil(midpoint - 1e-6));
        EXPECT_EQ(LinearToSrgb(step), k + 1) << k;
        EXPECT_EQ(LinearToSrgb(std::uint16_t(step - 1)), k) << k;
    }
    EXPECT_EQ(LinearToSrgb(0), 0);
    EXPECT_EQ(LinearToSrgb(65535), 255);
}

}  // namespace
}  // namespace zirvane
