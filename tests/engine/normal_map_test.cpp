// Normal-map export: flat fields, ramps in both conventions, the wrap at the
// edges, the height sources, and the command line that writes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "listing_support.h"

namespace zirvane {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Layer> Filled(const std::function<std::uint32_t(int x, int y)>& colour)
{
    auto layer = std::make_unique<Layer>();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            (*layer)[y * kSide + x] = colour(x, y);
    return layer;
}

// Columns 10 and 12 of an otherwise black layer: white, and pure green.
std::uint32_t TwoColumns(int x, int) { return x == 10 ? 0xFFFFFF : x == 12 ? 0x00FF00 : 0; }

TEST(NormalMap, FlatFieldsPointStraightOut)
{
    const auto layer = Filled([](int, int) { return std::uint32_t(0x3C7AE1); });
    for (HeightSource source : {HeightSource::Red, HeightSource::Green, HeightSource::Blue, HeightSource::Luma})
        for (bool directX : {false, true}) {
            const auto normals = std::make_unique<Layer>(NormalMap(*layer, {source, 9.5, directX}));
            for (int i = 0; i < kPixels; i += 997)
                ASSERT_EQ((*normals)[i], 0x8080FFu) << int(source) << " " << directX << " " << i;
        }
    // Strength 0 flattens any field.
    const auto ramp = Filled([](int x, int y) { return std::uint32_t(x ^ y) * 0x010101; });
    EXPECT_EQ(NormalMap(*ramp, {HeightSource::Luma, 0, false})[5000], 0x8080FFu);
}

TEST(NormalMap, SlopesTiltTheNormalsAndWrapAtTheEdges)
{
    // Reference values from n = normalize(-S dx / 510, +-S dy / 510, 1) and
    // round((n + 1) * 127.5): with S = 255 a rise of 1 per pixel tilts by 45 degrees.
    const auto horizontal = Filled([](int x, int) { return std::uint32_t(x) << 16; });
    const auto vertical = Filled([](int, int y) { return std::uint32_t(y) << 8; });
    const auto columns = Filled(TwoColumns);
    struct Case {
        const char* what;
        const Layer& layer;
        NormalMapSettings settings;
        int x, y;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"rising to the right leans left", *horizontal, {HeightSource::Red, 255, false}, 100, 7, 0x2580DA},
        {"the same in DirectX", *horizontal, {HeightSource::Red, 255, true}, 100, 7, 0x2580DA},
        {"column 0 reads column 255", *horizontal, {HeightSource::Red, 255, false}, 0, 7, 0xFF8081},
        {"column 255 reads column 0", *horizontal, {HeightSource::Red, 255, false}, 255, 7, 0xFF8081},
        {"other channels are no height", *horizontal, {HeightSource::Green, 255, false}, 100, 7, 0x8080FF},
        {"rising down the image leans up", *vertical, {HeightSource::Green, 255, false}, 7, 100, 0x80DADA},
        {"DirectX flips green", *vertical, {HeightSource::Green, 255, true}, 7, 100, 0x8025DA},
        {"row 0 reads row 255", *vertical, {HeightSource::Green, 255, false}, 7, 0, 0x800081},
        {"row 255 reads row 0, DirectX", *vertical, {HeightSource::Green, 255, true}, 7, 255, 0x80FF81},
        {"luma 255 beside luma 149", *columns, {HeightSource::Luma, 5.1, false}, 11, 40, 0xDC80D7},
        {"red 255 beside red 0", *columns, {HeightSource::Red, 5.1, false}, 11, 40, 0xF680AE},
        {"green 255 beside green 255", *columns, {HeightSource::Green, 5.1, false}, 11, 40, 0x8080FF},
    };
    for (const Case& c : cases) {
        const auto normals = std::make_unique<Layer>(NormalMap(c.layer, c.settings));
        EXPECT_EQ((*normals)[c.y * kSide + c.x], c.expected) << c.what;
    }
}

TEST(NormalMap, SixteenBitsKeepWhatEightBitsRoundAway)
{
    // round((n + 1) * 32767.5): a 45-degree tilt, n = -1 / sqrt 2, is 9597.38;
    // across the edge the rise is -254, n = (127, 0, 1) / sqrt 16130.
    const auto flat = Filled([](int, int) { return std::uint32_t(0x3C7AE1); });
    const auto horizontal = Filled([](int x, int) { return std::uint32_t(x) << 16; });
    const auto vertical = Filled([](int, int y) { return std::uint32_t(y) << 8; });
    struct Case {
        const char* what;
        const Layer& layer;
        NormalMapSettings settings;
        int x, y;
        std::array<std::uint16_t, 3> expected;
    };
    const Case cases[] = {
        {"flat", *flat, {HeightSource::Luma, 9.5, false}, 3, 4, {32768, 32768, 65535}},
        {"rising to the right", *horizontal, {HeightSource::Red, 255, false}, 100, 7, {9597, 32768, 55938}},
        {"column 0 reads column 255", *horizontal, {HeightSource::Red, 255, false}, 0, 7, {65534, 32768, 33026}},
        {"DirectX flips green", *vertical, {HeightSource::Green, 255, true}, 7, 100, {32768, 9597, 55938}},
    };
    for (const Case& c : cases) {
        const auto normals = NormalMap16(c.layer, c.settings);
        const std::size_t i = std::size_t(c.y * kSide + c.x) * 3;
        EXPECT_EQ((std::array<std::uint16_t, 3>{normals[i], normals[i + 1], normals[i + 2]}), c.expected) << c.what;
    }
    // Over a bumpy field the 8-bit map is the 16-bit one rounded, and the
    // 16-bit one is no 8-bit map widened.
    const auto bumps = Filled([](int x, int y) { return std::uint32_t((x * x + 3 * y * y + x * y) & 255) * 0x010101; });
    const NormalMapSettings settings{HeightSource::Luma, 3.5, false};
    const auto wide = NormalMap16(*bumps, settings);
    const auto narrow = std::make_unique<Layer>(NormalMap(*bumps, settings));
    int widened = 0;
    for (int i = 0; i < kPixels; ++i)
        for (int c = 0; c < 3; ++c) {
            const int byte = int((*narrow)[i] >> (16 - 8 * c)) & 255, sample = wide[std::size_t(i) * 3 + c];
            ASSERT_LE(std::abs(sample * 255.0 / 65535 - byte), 0.502) << i << " " << c;
            widened += sample == byte * 257;
        }
    EXPECT_LT(widened, kPixels / 4);
}

TEST(NormalMap, HeightSourcesParseInEitherCase)
{
    EXPECT_EQ(ParseHeightSource("r"), HeightSource::Red);
    EXPECT_EQ(ParseHeightSource("G"), HeightSource::Green);
    EXPECT_EQ(ParseHeightSource("b"), HeightSource::Blue);
    EXPECT_EQ(ParseHeightSource("LUMA"), HeightSource::Luma);
    EXPECT_EQ(ParseHeightSource("alpha"), std::nullopt);
}

int RunCli(const fs::path& folder, const std::string& arguments)
{
    const std::string command =
        "cd '" + folder.string() + "' && '" + ZIRVANE_CLI + "' " + arguments + " >out.txt 2>err.txt";
    return WEXITSTATUS(std::system(command.c_str()));
}

TEST(NormalMap, CommandLineWritesTheLayersMapAsPng)
{
    const fs::path folder = testing::TestFolder();
    testing::WriteFile(folder / "t.pxw", testing::Built("cells layer=2 channel=B points=9 strength=90 seed=77\n"
                                                        "plasma layer=2 channel=R xsines=2 ysines=3\n"));
    auto engine = std::make_unique<Engine>();
    ASSERT_TRUE(LoadTextureFile(*engine, (folder / "t.pxw").string()).ok);

    ASSERT_EQ(RunCli(folder, "normalmap t.pxw --layer 2 --channel b --strength 12.5 --directx -o n.png"), 0);
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(DecodePng(testing::FileBytes(folder / "n.png"), pixels, width, height));
    ASSERT_EQ(width, kSide);
    ASSERT_EQ(height, kSide);
    const auto expected = std::make_unique<Layer>(NormalMap(engine->pixels(2), {HeightSource::Blue, 12.5, true}));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), expected->begin()));

    // Luma, strength 4 and OpenGL unless told otherwise.
    ASSERT_EQ(RunCli(folder, "normalmap t.pxw --layer 2 -o d.png"), 0);
    ASSERT_TRUE(DecodePng(testing::FileBytes(folder / "d.png"), pixels, width, height));
    const auto defaults = std::make_unique<Layer>(NormalMap(engine->pixels(2), {}));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), defaults->begin()));
    EXPECT_EQ(testing::FileBytes(folder / "d.png"), PngBytes(*defaults, PngSettings::Fast()));
    ASSERT_EQ(RunCli(folder, "normalmap t.pxw --layer 2 -o b.png --png-compression best"), 0);
    EXPECT_EQ(testing::FileBytes(folder / "b.png"), PngBytes(*defaults, PngSettings::Best()));

    EXPECT_EQ(RunCli(folder, "normalmap missing.pxw -o m.png"), 1);
    EXPECT_FALSE(fs::exists(folder / "m.png"));
    // A strength that is no finite number passes no range and is refused like one out of it.
    for (const char* bad : {"normalmap t.pxw --layer 4 -o m.png", "normalmap t.pxw --channel A -o m.png",
                            "normalmap t.pxw --strength -1 -o m.png", "normalmap t.pxw",
                            "normalmap t.pxw --strength nan -o m.png", "normalmap t.pxw --strength -nan -o m.png",
                            "normalmap t.pxw --strength NaN -o m.png", "normalmap t.pxw --strength inf -o m.png",
                            "normalmap t.pxw --strength 1e999 -o m.png",
                            "normalmap t.pxw -o m.png --png-compression small"})
        EXPECT_EQ(RunCli(folder, bad), 2) << bad;
    EXPECT_FALSE(fs::exists(folder / "m.png"));

    // The engine's own export refuses such a strength too, for any caller.
    NormalMapSettings notFinite;
    notFinite.strength = std::nan("");
    const FileReport refused = ExportNormalMap(*engine, 2, notFinite, (folder / "m.png").string());
    EXPECT_EQ(refused.text, kNotFiniteStrength);
    EXPECT_FALSE(fs::exists(folder / "m.png"));
}

}  // namespace
}  // namespace zirvane
