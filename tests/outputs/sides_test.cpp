// The image writers at every side a texture renders at: each image is the
// layer's side across, its pixels where they belong, and a normal map's
// strength is per texel, so a map at N is the 256 one with finer pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/formats/channel_pack.h"
#include "engine/formats/dds.h"
#include "engine/formats/image_export.h"
#include "engine/formats/layer_image.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"

namespace zirvane {
namespace {

// Four layers of unrelated pixels at `side`.
struct Pixels {
    int side;
    std::array<std::vector<std::uint32_t>, kLayerCount> layers;
    explicit Pixels(int side) : side(side)
    {
        for (int layer = 0; layer < kLayerCount; ++layer) {
            layers[layer].resize(std::size_t(side) * std::size_t(side));
            for (std::size_t i = 0; i < layers[layer].size(); ++i)
                layers[layer][i] = std::uint32_t((i + 7919u * std::uint32_t(layer)) * 2654435761u) >> 8;
        }
    }
    LayerView view(int layer) const { return {layers[layer].data(), side}; }
    LayerViews views() const { return {view(0), view(1), view(2), view(3)}; }
};

std::uint32_t Get32(const std::vector<std::uint8_t>& file, std::size_t offset)
{
    return std::uint32_t(file.at(offset)) | std::uint32_t(file.at(offset + 1)) << 8 |
           std::uint32_t(file.at(offset + 2)) << 16 | std::uint32_t(file.at(offset + 3)) << 24;
}

std::vector<std::uint32_t> Decoded(const std::vector<std::uint8_t>& png, int side)
{
    std::vector<std::uint32_t> pixels;
    const PngRead read = DecodePng(png, side, side, pixels);
    EXPECT_EQ(read.problem, PngProblem::None) << read.width << " x " << read.height << " " << read.reason;
    for (std::uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

TEST(ImagesAtEverySide, EachWriterMakesTheLayersSideWithItsPixels)
{
    for (const int side : {256, 512, 1024}) {
        SCOPED_TRACE(side);
        const Pixels in(side);
        const LayerView layer = in.view(2);
        const std::size_t n = layer.count();

        const std::vector<std::uint8_t> targa = TargaBytes(layer);
        ASSERT_EQ(targa.size(), 18 + 3 * n);
        EXPECT_EQ(targa[12] | targa[13] << 8, side);
        EXPECT_EQ(targa[14] | targa[15] << 8, side);
        for (const std::size_t i : {std::size_t(0), std::size_t(side) - 1, n - std::size_t(side), n - 1, n / 2 + 3}) {
            // The file starts with the bottom row, each pixel blue, green, red.
            const std::size_t row = i / std::size_t(side), column = i % std::size_t(side);
            const std::size_t at = 18 + 3 * ((std::size_t(side) - 1 - row) * std::size_t(side) + column);
            EXPECT_EQ(std::uint32_t(targa[at + 2]) << 16 | std::uint32_t(targa[at + 1]) << 8 | targa[at], layer[i]) << i;
        }

        EXPECT_EQ(Decoded(PngBytes(layer), side), in.layers[2]);
        EXPECT_EQ(Decoded(LayerImageBytes(layer, OutputFormat::Png), side), in.layers[2]);

        const RgbaImage rgba = RgbaOfLayer(layer);
        ASSERT_EQ(rgba.side, side);
        ASSERT_EQ(rgba.bytes.size(), 4 * n);
        EXPECT_EQ(rgba.bytes[4 * (n - 1)], std::uint8_t(layer[n - 1] >> 16));
        EXPECT_EQ(rgba.bytes[4 * (n - 1) + 3], 255);

        const std::vector<std::uint8_t> green = ChannelBytes(layer, PixelChannel::Green);
        ASSERT_EQ(green.size(), n);
        EXPECT_EQ(green[n - 1], std::uint8_t(layer[n - 1] >> 8));

        // Each output channel from its own layer's channel, across the whole image.
        const ChannelPacking packing{{3, PixelChannel::Blue}, {0, PixelChannel::Red}, {1, PixelChannel::Luma},
                                     LayerChannel{2, PixelChannel::Green}};
        const RgbaImage packed = PackChannels(in.views(), packing);
        ASSERT_EQ(packed.side, side);
        ASSERT_EQ(packed.bytes.size(), 4 * n);
        for (const std::size_t i : {std::size_t(0), n / 3, n - 1}) {
            EXPECT_EQ(packed.bytes[4 * i], ChannelValue(in.layers[3][i], PixelChannel::Blue)) << i;
            EXPECT_EQ(packed.bytes[4 * i + 1], ChannelValue(in.layers[0][i], PixelChannel::Red)) << i;
            EXPECT_EQ(packed.bytes[4 * i + 2], ChannelValue(in.layers[1][i], PixelChannel::Luma)) << i;
            EXPECT_EQ(packed.bytes[4 * i + 3], ChannelValue(in.layers[2][i], PixelChannel::Green)) << i;
        }

        // Every export of the layers: its header says the side, and a DDS holds
        // every level down to 1 x 1.
        const int levels = int(std::log2(side)) + 1;
        struct Export {
            const char* what;
            ImageExport image;
        };
        const Export exports[] = {
            {"grey png", {.packing = LayerColours(1), .grey = true, .format = OutputFormat::Png}},
            {"rgba png", {.packing = packing, .format = OutputFormat::Png}},
            {"targa with alpha", {.packing = packing, .format = OutputFormat::Targa}},
            {"bc1", {.packing = LayerColours(0), .format = OutputFormat::Dds}},
            {"bc3", {.packing = packing, .format = OutputFormat::Dds}},
        };
        for (const Export& e : exports) {
            const std::vector<std::uint8_t> bytes = ImageExportBytes(in.views(), e.image);
            ASSERT_FALSE(bytes.empty()) << e.what;
            switch (e.image.format) {
            case OutputFormat::Png:
                EXPECT_EQ(Decoded(bytes, side).size(), n) << e.what;
                break;
            case OutputFormat::Targa:
                EXPECT_EQ(bytes.size(), 18 + 4 * n) << e.what;
                EXPECT_EQ(bytes[12] | bytes[13] << 8, side) << e.what;
                break;
            case OutputFormat::Dds:
                EXPECT_EQ(Get32(bytes, 12), std::uint32_t(side)) << e.what << ": height";
                EXPECT_EQ(Get32(bytes, 16), std::uint32_t(side)) << e.what << ": width";
                EXPECT_EQ(Get32(bytes, 28), std::uint32_t(levels)) << e.what << ": mip levels";
                break;
            }
        }
        const NormalMapSettings flat{PixelChannel::Red, 4, false};
        EXPECT_EQ(Decoded(NormalMapBytes(layer, flat, OutputFormat::Png), side).size(), n);
        EXPECT_EQ(NormalMap16(layer, flat).size(), 3 * n);
        const std::vector<std::uint8_t> normalDds = NormalMapBytes(layer, flat, OutputFormat::Dds);
        EXPECT_EQ(Get32(normalDds, 16), std::uint32_t(side));
        EXPECT_EQ(Get32(normalDds, 28), std::uint32_t(levels));
    }
}

// Red and green ramps rising one level a texel across and down: at 256 one
// level a pixel, at 512 one level every two pixels. Away from the wrap-around step, each pixel at 512 has the
// normal of its texel at 256 in 8 and in 16 bits, in either convention, and
// at 512 with the strength in pixels the map would be half as steep.
TEST(ImagesAtEverySide, NormalMapStrengthIsAHeightPerTexel)
{
    Layer ramp256{};
    std::vector<std::uint32_t> ramp512(512 * 512);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ramp256[std::size_t(y) * 256 + x] = std::uint32_t(x) << 16 | std::uint32_t(y) << 8;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            ramp512[std::size_t(y) * 512 + x] = std::uint32_t(x / 2) << 16 | std::uint32_t(y / 2) << 8;
    for (const PixelChannel channel : {PixelChannel::Red, PixelChannel::Green})
        for (const bool directX : {false, true}) {
            const NormalMapSettings settings{channel, 37.5, directX};
            const Layer at256 = NormalMap(ramp256, settings);
            const std::vector<std::uint8_t> png512 = NormalMapBytes({ramp512.data(), 512}, settings, OutputFormat::Png);
            const std::vector<std::uint32_t> at512 = Decoded(png512, 512);
            const std::vector<std::uint16_t> deep256 = NormalMap16(ramp256, settings);
            const std::vector<std::uint16_t> deep512 = NormalMap16({ramp512.data(), 512}, settings);
            int checked = 0;
            for (int y = 8; y < 504; y += 5)
                for (int x = 8; x < 504; x += 7) {
                    const std::size_t texel = std::size_t(y / 2) * 256 + std::size_t(x / 2);
                    const std::size_t pixel = std::size_t(y) * 512 + std::size_t(x);
                    ASSERT_EQ(at512.at(pixel), at256[texel]) << x << ", " << y;
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(deep512[3 * pixel + c], deep256[3 * texel + c]) << x << ", " << y;
                    ++checked;
                }
            EXPECT_GT(checked, 1000);
            EXPECT_NE(at256[256 * 100 + 100], 0x8080FFu) << "the ramp leans";
        }
}

}  // namespace
}  // namespace zirvane
