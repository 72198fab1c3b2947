#include "engine/formats/png.h"

#if ZIRVANE_HAS_PNG
#include <png.h>
#include <zlib.h>
#endif

#include <algorithm>
#include <array>
#include <optional>

namespace zirvane {

std::optional<PngSettings> ParsePngCompression(std::string_view name)
{
    if (name == "fast")
        return PngSettings::Fast();
    if (name == "best")
        return PngSettings::Best();
    return std::nullopt;
}

}  // namespace zirvane

#if ZIRVANE_HAS_PNG
namespace zirvane {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// One PNG in memory, compressed as `settings` say; fill(y, row) writes row
// y's bytes. Empty on failure.
template <class Fill>
std::vector<std::uint8_t> EncodePng(int width, int height, int depth, int colourType, int bytesPerPixel,
                                    const PngSettings& settings, Fill fill)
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
    // The filter bits in libpng's order, None to Paeth, from PNG_FILTER_NONE (0x08) up.
    static_assert(PNG_FILTER_NONE == kPngFilterNone << 3 && PNG_FILTER_PAETH == kPngFilterPaeth << 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, int((settings.filters & kPngFilterAll) << 3));
    png_set_compression_level(png, std::clamp(settings.level, 0, 9));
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

std::uint32_t BigEndian(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The size, depth and layout the IHDR chunk gives, read from the bytes
// themselves, before libpng inflates a byte.
struct PngHeader {
    std::uint32_t width, height;
    int bitDepth, colourType, interlace;
};

std::optional<PngHeader> ReadPngHeader(std::span<const std::uint8_t> file)
{
    constexpr std::size_t kIhdrEnd = 8 + 8 + 13;
    if (file.size() < kIhdrEnd || !std::equal(std::begin(kSignature), std::end(kSignature), file.begin()) ||
        BigEndian(file.data() + 8) != 13 || !std::equal(file.begin() + 12, file.begin() + 16, "IHDR"))
        return std::nullopt;
    const std::uint8_t* ihdr = file.data() + 16;
    return PngHeader{BigEndian(ihdr), BigEndian(ihdr + 4), ihdr[8], ihdr[9], ihdr[12]};
}

// The bytes a PNG's rows fill before inflating, filter bytes included: a
// stream that inflates to more holds data past its image, which libpng would
// inflate in full only to throw away.
std::uint64_t FilteredSize(const PngHeader& header)
{
    const int channels = header.colourType == 2 ? 3 : header.colourType == 4 ? 2 : header.colourType == 6 ? 4 : 1;
    const auto rows = [&](std::uint64_t width, std::uint64_t height) {
        return width == 0 ? 0 : height * (1 + (width * std::uint64_t(channels) * std::uint64_t(header.bitDepth) + 7) / 8);
    };
    if (header.interlace == 0)
        return rows(header.width, header.height);
    // Adam7's seven passes, each a smaller image of its own.
    constexpr int kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    constexpr int kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    std::uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const std::uint64_t w = (header.width + kStep[pass][0] - 1 - kStart[pass][0]) / kStep[pass][0];
        const std::uint64_t h = (header.height + kStep[pass][1] - 1 - kStart[pass][1]) / kStep[pass][1];
        total += header.width > std::uint32_t(kStart[pass][0]) && header.height > std::uint32_t(kStart[pass][1]) ? rows(w, h) : 0;
    }
    return total;
}

// Whether the image data, all IDAT chunks together, inflates to more than
// `most` bytes. Damaged chunks or data are left for libpng to report.
bool InflatesPast(std::span<const std::uint8_t> file, std::uint64_t most)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    std::array<std::uint8_t, 4096> sink;
    std::uint64_t inflated = 0;
    bool past = false, ended = false;
    for (std::size_t at = 8; !past && !ended && at + 12 <= file.size();) {
        const std::uint32_t length = BigEndian(file.data() + at);
        if (length > file.size() - at - 12)
            break;
        const std::uint8_t* type = file.data() + at + 4;
        if (std::equal(type, type + 4, "IDAT")) {
            stream.next_in = const_cast<Bytef*>(type + 4);
            stream.avail_in = length;
            while (stream.avail_in > 0 && !past && !ended) {
                stream.next_out = sink.data();
                stream.avail_out = sink.size();
                const int result = inflate(&stream, Z_NO_FLUSH);
                inflated += sink.size() - stream.avail_out;
                past = inflated > most;
                ended = result != Z_OK;
            }
        } else if (std::equal(type, type + 4, "IEND")) {
            break;
        }
        at += std::size_t(length) + 12;
    }
    inflateEnd(&stream);
    return past;
}

}  // namespace

std::vector<std::uint8_t> PngBytes(const std::uint32_t* pixels, int width, int height, const PngSettings& settings)
{
    return EncodePng(width, height, 8, PNG_COLOR_TYPE_RGB, 3, settings, [&](int y, png_bytep row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * width + x];
            row[x * 3] = std::uint8_t(p >> 16);
            row[x * 3 + 1] = std::uint8_t(p >> 8);
            row[x * 3 + 2] = std::uint8_t(p);
        }
    });
}

std::vector<std::uint8_t> PngGreyBytes(const std::uint8_t* grey, int width, int height, const PngSettings& settings)
{
    return EncodePng(width, height, 8, PNG_COLOR_TYPE_GRAY, 1, settings, [&](int y, png_bytep row) {
        std::copy_n(grey + std::size_t(y) * width, width, row);
    });
}

std::vector<std::uint8_t> PngRgbaBytes(const std::uint8_t* rgba, int width, int height, const PngSettings& settings)
{
    return EncodePng(width, height, 8, PNG_COLOR_TYPE_RGBA, 4, settings, [&](int y, png_bytep row) {
        std::copy_n(rgba + std::size_t(y) * width * 4, std::size_t(width) * 4, row);
    });
}

std::vector<std::uint8_t> Png16Bytes(const std::uint16_t* rgb, int width, int height, const PngSettings& settings)
{
    return EncodePng(width, height, 16, PNG_COLOR_TYPE_RGB, 6, settings, [&](int y, png_bytep row) {
        const std::uint16_t* samples = rgb + std::size_t(y) * width * 3;
        for (int k = 0; k < width * 3; ++k) {
            row[2 * k] = std::uint8_t(samples[k] >> 8);  // PNG samples are big-endian
            row[2 * k + 1] = std::uint8_t(samples[k]);
        }
    });
}

std::vector<std::uint8_t> PngBytes(LayerView pixels, const PngSettings& settings)
{
    return PngBytes(pixels.pixels, pixels.side, pixels.side, settings);
}

FileReport ExportPng(const Engine& e, int layer, const std::string& path, const PngSettings& settings)
{
    const auto bytes = PngBytes(e.pixels(layer), settings);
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

PngRead DecodePng(std::span<const std::uint8_t> file, int width, int height, std::vector<std::uint32_t>& pixels)
{
    pixels.clear();
    const auto notPng = [](std::string reason) { return PngRead{PngProblem::NotPng, 0, 0, std::move(reason)}; };
    const std::optional<PngHeader> header = ReadPngHeader(file);
    if (!header)
        return notPng("no PNG signature and header");
    if (header->width != std::uint32_t(width) || header->height != std::uint32_t(height))
        return {PngProblem::WrongSize, int(std::min<std::uint32_t>(header->width, 0x7FFFFFFF)),
                int(std::min<std::uint32_t>(header->height, 0x7FFFFFFF)), {}};
    if (InflatesPast(file, FilteredSize(*header)))
        return notPng("its image data is longer than its pixels");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return notPng(image.message);
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return notPng(image.message);
    pixels.resize(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const png_byte* p = rgba.data() + 4 * i;
        pixels[i] = std::uint32_t(p[3]) << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return {PngProblem::None, width, height, {}};
}

}  // namespace zirvane
#else

// A build without libpng (configured with ZIRVANE_PNG=OFF, as the cross
// builds are): every encoder fails, so the exports report their failure, and
// nothing decodes as PNG.
namespace zirvane {

std::vector<std::uint8_t> PngBytes(const std::uint32_t*, int, int, const PngSettings&) { return {}; }
std::vector<std::uint8_t> PngBytes(LayerView, const PngSettings&) { return {}; }
std::vector<std::uint8_t> PngGreyBytes(const std::uint8_t*, int, int, const PngSettings&) { return {}; }
std::vector<std::uint8_t> PngRgbaBytes(const std::uint8_t*, int, int, const PngSettings&) { return {}; }
std::vector<std::uint8_t> Png16Bytes(const std::uint16_t*, int, int, const PngSettings&) { return {}; }

FileReport ExportPng(const Engine&, int, const std::string&, const PngSettings&)
{
    return FileReport::Problem(kPngUnavailable, kFileError);
}

bool DecodePng(std::span<const std::uint8_t>, std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    pixels.clear();
    width = height = 0;
    return false;
}

PngRead DecodePng(std::span<const std::uint8_t>, int, int, std::vector<std::uint32_t>& pixels)
{
    pixels.clear();
    return {PngProblem::NotPng, 0, 0, kPngUnavailable};
}

}  // namespace zirvane

#endif
