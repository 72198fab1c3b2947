// Channel packing and the choice of format by a file name: what the parsers
// take and refuse, and which channel lands where.
#include <gtest/gtest.h>

#include <memory>

#include "engine/formats/channel_pack.h"
#include "engine/formats/output_format.h"

namespace zirvane {
namespace {

TEST(ChannelPacking, SourcesAreALayerDigitADotAndAChannel)
{
    const std::pair<const char*, std::optional<LayerChannel>> cases[] = {
        {"0.R", LayerChannel{0, PixelChannel::Red}},
        {"1.g", LayerChannel{1, PixelChannel::Green}},
        {"2.B", LayerChannel{2, PixelChannel::Blue}},
        {"3.luma", LayerChannel{3, PixelChannel::Luma}},
        {"3.LUMA", LayerChannel{3, PixelChannel::Luma}},
        {"4.R", std::nullopt},
        {"-1.R", std::nullopt},
        {"10.R", std::nullopt},
        {"1R", std::nullopt},
        {"1.", std::nullopt},
        {".R", std::nullopt},
        {"1..R", std::nullopt},
        {"1.A", std::nullopt},
        {"1.red", std::nullopt},
        {"1.R ", std::nullopt},
        {" 1.R", std::nullopt},
        {"1,R", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = ParseChannelSource(text);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << '"' << text << '"';
        if (parsed) {
            EXPECT_EQ(parsed->layer, expected->layer) << text;
            EXPECT_EQ(parsed->channel, expected->channel) << text;
            // Written back as the window's settings keep it, it reads the same.
            const auto again = ParseChannelSource(ChannelSourceText(*parsed));
            ASSERT_TRUE(again) << text;
            EXPECT_EQ(again->layer, parsed->layer) << text;
            EXPECT_EQ(again->channel, parsed->channel) << text;
        }
    }
    EXPECT_EQ(ChannelSourceText({3, PixelChannel::Luma}), "3.luma");
    EXPECT_EQ(ChannelSourceText({0, PixelChannel::Green}), "0.G");
}

TEST(ChannelPacking, EachOutputChannelTakesItsLayersChannel)
{
    // Four layers told apart by every byte: layer L's pixel i is
    // (L * 40 + i % 7, L * 40 + 100 + i % 5, L * 10 + 200 - i % 3).
    auto engine = std::make_unique<Engine>();
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (int i = 0; i < kPixels; ++i)
            engine->pixels(layer)[i] = std::uint32_t(layer * 40 + i % 7) << 16 |
                                       std::uint32_t(layer * 40 + 100 + i % 5) << 8 |
                                       std::uint32_t(layer * 10 + 200 - i % 3);
    engine->pixels(2)[77] = 0xFFFFFF;  // luma 255
    engine->pixels(2)[78] = 0xFF0000;  // luma 76
    const ChannelPacking withAlpha{{1, PixelChannel::Red}, {3, PixelChannel::Green}, {2, PixelChannel::Luma},
                             LayerChannel{0, PixelChannel::Blue}};
    const RgbaImage packed = PackChannels(*engine, withAlpha);
    ASSERT_EQ(packed.side, kSide);
    ASSERT_EQ(packed.bytes.size(), std::size_t(kPixels) * 4);
    for (int i : {0, 1, 2, 76, 1000, kPixels - 1}) {
        const std::uint32_t p = engine->pixels(2)[i];
        const int luma = (77 * int(p >> 16 & 255) + 150 * int(p >> 8 & 255) + 29 * int(p & 255)) >> 8;
        EXPECT_EQ(packed.bytes[4 * i], 40 + i % 7) << i;
        EXPECT_EQ(packed.bytes[4 * i + 1], 220 + i % 5) << i;
        EXPECT_EQ(packed.bytes[4 * i + 2], luma) << i;
        EXPECT_EQ(packed.bytes[4 * i + 3], 200 - i % 3) << i;
    }
    EXPECT_EQ(packed.bytes[4 * 77 + 2], 255);
    EXPECT_EQ(packed.bytes[4 * 78 + 2], 76);

    const RgbaImage opaque =
        PackChannels(*engine, {{0, PixelChannel::Red}, {0, PixelChannel::Red}, {0, PixelChannel::Red}, {}});
    for (int i = 0; i < kPixels; i += 4099) {
        EXPECT_EQ(opaque.bytes[4 * i + 1], i % 7) << i;
        EXPECT_EQ(opaque.bytes[4 * i + 3], 255) << i;
    }
}

TEST(OutputFormats, TheExtensionDecidesInAnyCase)
{
    const std::pair<const char*, std::optional<OutputFormat>> cases[] = {
        {"wall.tga", OutputFormat::Targa}, {"WALL.TGA", OutputFormat::Targa}, {"a/b.c/wall.Png", OutputFormat::Png},
        {"wall.dds", OutputFormat::Dds},   {"wall.DdS", OutputFormat::Dds},     {"wall.jpg", std::nullopt},
        {"wall", std::nullopt},            {"wall.", std::nullopt},             {"wall.png.bak", std::nullopt},
        {".png", std::nullopt},            {"shots.png/", std::nullopt},        {"-", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [path, format] : cases)
        EXPECT_EQ(OutputFormatForPath(path), format) << path;
    for (OutputFormat format : {OutputFormat::Targa, OutputFormat::Png, OutputFormat::Dds})
        EXPECT_EQ(OutputFormatForPath(std::string("x") + OutputFormatExtension(format)), format);

    EXPECT_EQ(OutputFormatNamed("tga"), OutputFormat::Targa);
    EXPECT_EQ(OutputFormatNamed("PNG"), OutputFormat::Png);
    EXPECT_EQ(OutputFormatNamed("dds"), OutputFormat::Dds);
    EXPECT_EQ(OutputFormatNamed("targa"), std::nullopt);
    EXPECT_EQ(OutputFormatNamed(".png"), std::nullopt);

    EXPECT_EQ(UnknownOutputExtension("shot.JPG"), "unknown output extension \".JPG\": use .tga, .png or .dds");
    EXPECT_EQ(UnknownOutputExtension("shot"), "the output name has no extension: use .tga, .png or .dds");
}

}  // namespace
}  // namespace zirvane
