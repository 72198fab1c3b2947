// The PNG and Targa images beside the DDS files: 8-bit RGB and grey, 8-bit
// RGBA and 16-bit RGB PNGs, compressed any way, read back by libpng's own row
// reader, sample for sample, and Targa images with and without alpha.
#include <gtest/gtest.h>
#include <png.h>

#include <memory>

#include "engine/formats/channel_pack.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "inputs.h"

namespace zirvane {
namespace {

struct ReadPng {
    int width = 0, height = 0, depth = 0, colourType = -1;
    std::vector<std::uint8_t> samples;  // as stored: 16-bit samples big-endian
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<std::pair<const std::vector<std::uint8_t>*, std::size_t>*>(png_get_io_ptr(png));
    if (file->second + length > file->first->size())
        png_error(png, "read past the end");
    std::copy_n(file->first->data() + file->second, length, data);
    file->second += length;
}

ReadPng Read(const std::vector<std::uint8_t>& bytes)
{
    ReadPng out;
    std::pair<const std::vector<std::uint8_t>*, std::size_t> file{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &file, ReadFromMemory);
    png_read_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.depth = png_get_bit_depth(png, info);
    out.colourType = png_get_color_type(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    out.samples.resize(rowBytes * out.height);
    for (int y = 0; y < out.height; ++y)
        png_read_row(png, &out.samples[rowBytes * y], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

// However hard the encoder works, the samples are the same: the two settings
// the command line offers and the ends of zlib's range, each filter alone.
TEST(PngImages, EveryWriterReadsBackSampleForSampleWithAnyCompression)
{
    const auto inputs = outputs::RealisticInputs(false);
    ASSERT_FALSE(inputs.empty());
    const outputs::Input& input = inputs.front();
    const Layer& layer = input.engine->pixels(input.layer);
    const auto grey = ChannelBytes(layer, PixelChannel::Luma);
    const RgbaImage rgba = outputs::ImageFor(input, DdsEncoding::Rgba8);
    const auto normals = NormalMap16(layer, {HeightSource::Luma, 6, false});

    const PngSettings settings[] = {PngSettings::Fast(), PngSettings::Best(), {0, kPngFilterNone}, {9, kPngFilterSub},
                                    {1, kPngFilterAverage}, {3, kPngFilterPaeth}, {2, kPngFilterUp | kPngFilterPaeth}};
    for (const PngSettings& png : settings) {
        SCOPED_TRACE("level " + std::to_string(png.level) + ", filters " + std::to_string(png.filters));
        ReadPng read = Read(PngBytes(layer, png));
        EXPECT_EQ(read.depth, 8);
        EXPECT_EQ(read.colourType, PNG_COLOR_TYPE_RGB);
        ASSERT_EQ(read.samples.size(), std::size_t(kPixels) * 3);
        for (int i = 0; i < kPixels; ++i)
            ASSERT_EQ(std::uint32_t(read.samples[3 * i]) << 16 | read.samples[3 * i + 1] << 8 | read.samples[3 * i + 2],
                      layer[i]) << "pixel " << i;

        read = Read(PngGreyBytes(grey.data(), kSide, kSide, png));
        EXPECT_EQ(read.width, kSide);
        EXPECT_EQ(read.height, kSide);
        EXPECT_EQ(read.depth, 8);
        EXPECT_EQ(read.colourType, PNG_COLOR_TYPE_GRAY);
        EXPECT_EQ(read.samples, grey);

        read = Read(PngRgbaBytes(rgba.bytes.data(), kSide, kSide, png));
        EXPECT_EQ(read.depth, 8);
        EXPECT_EQ(read.colourType, PNG_COLOR_TYPE_RGBA);
        EXPECT_EQ(read.samples, rgba.bytes);

        read = Read(NormalMapPng16Bytes(layer, {HeightSource::Luma, 6, false}, png));
        EXPECT_EQ(read.width, kSide);
        EXPECT_EQ(read.depth, 16);
        EXPECT_EQ(read.colourType, PNG_COLOR_TYPE_RGB);
        ASSERT_EQ(read.samples.size(), normals.size() * 2);
        for (std::size_t k = 0; k < normals.size(); ++k)
            ASSERT_EQ(read.samples[2 * k] << 8 | read.samples[2 * k + 1], normals[k]) << "sample " << k;
    }
    // The setting reaches the encoder: the two the command line offers make other files.
    EXPECT_NE(PngBytes(layer, PngSettings::Fast()), PngBytes(layer, PngSettings::Best()));
    EXPECT_EQ(ParsePngCompression("fast"), PngSettings::Fast());
    EXPECT_EQ(ParsePngCompression("best"), PngSettings::Best());
    EXPECT_EQ(ParsePngCompression("Best"), std::nullopt);

    // A width that is not the layer's, and rows that differ.
    const std::uint8_t small[3 * 2] = {0, 50, 100, 150, 200, 250};
    const ReadPng read = Read(PngGreyBytes(small, 3, 2));
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.samples, std::vector<std::uint8_t>(small, small + 6));
}

TEST(TargaImages, AlphaMakesThirtyTwoBitsAndWithoutItTheLayerExport)
{
    RgbaImage image{256, std::vector<std::uint8_t>(std::size_t(kPixels) * 4)};
    auto layer = std::make_unique<Layer>();
    for (int i = 0; i < kPixels; ++i) {
        const std::uint32_t p = (std::uint32_t(i) * 2654435761u) >> 8;
        (*layer)[i] = p;
        image.bytes[4 * i] = std::uint8_t(p >> 16);
        image.bytes[4 * i + 1] = std::uint8_t(p >> 8);
        image.bytes[4 * i + 2] = std::uint8_t(p);
        image.bytes[4 * i + 3] = std::uint8_t(i * 7);
    }
    EXPECT_EQ(TargaBytes(image, false), TargaBytes(*layer));

    const auto bytes = TargaBytes(image, true);
    ASSERT_EQ(bytes.size(), 18u + kPixels * 4);
    const std::uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 32, 8};
    EXPECT_TRUE(std::equal(header, header + 18, bytes.begin()));
    // Row 255 first, each pixel blue, green, red, alpha; row 0's last pixel last.
    const auto pixelAt = [&](int x, int y) { return &image.bytes[(std::size_t(y) * kSide + x) * 4]; };
    const std::uint8_t* first = pixelAt(0, 255);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 18, bytes.begin() + 22),
              (std::vector<std::uint8_t>{first[2], first[1], first[0], first[3]}));
    const std::uint8_t* last = pixelAt(255, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<std::uint8_t>{last[2], last[1], last[0], last[3]}));
}

}  // namespace
}  // namespace zirvane
