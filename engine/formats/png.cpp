#include "engine/formats/png.h"

#if ZIRVANE_HAS_PNG
#include <png.h>
#endif

#include <algorithm>

#if ZIRVANE_HAS_PNG
namespace zirvane {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// One PNG in memory; fill(y, row) writes row y's bytes. Empty on failure.
template <class Fill>
std::vector<std::uint8_t> EncodePng(int width, int height, int depth, int colourType, int bytesPerPixel, Fill fill)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> row(std::size_t(width) * bytesPerPixel);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        fill(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::vector<std::uint8_t> PngBytes(const std::uint32_t* pixels, int width, int height)
{
    return EncodePng(width, height, 8, PNG_COLOR_TYPE_RGB, 3, [&](int y, png_bytep row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * width + x];
            row[x * 3] = std::uint8_t(p >> 16);
            row[x * 3 + 1] = std::uint8_t(p >> 8);
            row[x * 3 + 2] = std::uint8_t(p);
        }
    });
}

std::vector<std::uint8_t> PngGreyBytes(const std::uint8_t* grey, int width, int height)
{
    return EncodePng(width, height, 8, PNG_COLOR_TYPE_GRAY, 1, [&](int y, png_bytep row) {
        std::copy_n(grey + std::size_t(y) * width, width, row);
    });
}

std::vector<std::uint8_t> PngRgbaBytes(const std::uint8_t* rgba, int width, int height)
{
    return EncodePng(width, height, 8, PNG_COLOR_TYPE_RGBA, 4, [&](int y, png_bytep row) {
        std::copy_n(rgba + std::size_t(y) * width * 4, std::size_t(width) * 4, row);
    });
}

std::vector<std::uint8_t> Png16Bytes(const std::uint16_t* rgb, int width, int height)
{
    return EncodePng(width, height, 16, PNG_COLOR_TYPE_RGB, 6, [&](int y, png_bytep row) {
        const std::uint16_t* samples = rgb + std::size_t(y) * width * 3;
        for (int k = 0; k < width * 3; ++k) {
            row[2 * k] = std::uint8_t(samples[k] >> 8);  // PNG samples are big-endian
            row[2 * k + 1] = std::uint8_t(samples[k]);
        }
    });
}

std::vector<std::uint8_t> PngBytes(const Layer& pixels) { return PngBytes(pixels.data(), kSide, kSide); }

FileReport ExportPng(const Engine& e, int layer, const std::string& path)
{
    const auto bytes = PngBytes(e.pixels(layer));
    if (bytes.empty())
        return FileReport::Problem(kCreationFailed, kFileError);
    return WriteFileAtomically(path, bytes);
}

bool DecodePng(std::span<const std::uint8_t> file, std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    pixels.clear();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return false;
    width = int(image.width);
    height = int(image.height);
    pixels.resize(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint32_t(rgb[3 * i]) << 16 | std::uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return true;
}

}  // namespace zirvane
#else

// A build without libpng (configured with ZIRVANE_PNG=OFF, as the cross
// builds are): every encoder fails, so the exports report their failure, and
// nothing decodes as PNG.
namespace zirvane {

std::vector<std::uint8_t> PngBytes(const std::uint32_t*, int, int) { return {}; }
std::vector<std::uint8_t> PngBytes(const Layer&) { return {}; }
std::vector<std::uint8_t> PngGreyBytes(const std::uint8_t*, int, int) { return {}; }
std::vector<std::uint8_t> PngRgbaBytes(const std::uint8_t*, int, int) { return {}; }
std::vector<std::uint8_t> Png16Bytes(const std::uint16_t*, int, int) { return {}; }

FileReport ExportPng(const Engine&, int, const std::string&) { return FileReport::Problem(kPngUnavailable, kFileError); }

bool DecodePng(std::span<const std::uint8_t>, std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    pixels.clear();
    width = height = 0;
    return false;
}

}  // namespace zirvane

#endif
