#include "engine/formats/normal_map.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/formats/dds.h"
#include "engine/formats/layer_image.h"
#include "engine/formats/png.h"

namespace zirvane {
namespace {

// Calls store(i, nx, ny, nz) with the unit normal of every pixel i.
template <class Store>
void ForEachNormal(const Layer& pixels, const NormalMapSettings& settings, Store store)
{
    const auto heights = std::make_unique<std::array<int, kPixels>>();
    for (int i = 0; i < kPixels; ++i)
        (*heights)[i] = ChannelValue(pixels[i], settings.source);
    const auto h = [&](int x, int y) { return (*heights)[(y & 255) * kSide + (x & 255)]; };
    // Green up the image is against the row count; DirectX's green runs with it.
    const double k = settings.strength / 510, ky = settings.directX ? -k : k;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double nx = -k * (h(x + 1, y) - h(x - 1, y));
            const double ny = ky * (h(x, y + 1) - h(x, y - 1));
            const double length = std::sqrt(nx * nx + ny * ny + 1);
            store(y * kSide + x, nx / length, ny / length, 1 / length);
        }
}

// round((n + 1) / 2 * top), halves up: 0 becomes 128 in 8 bits, 32768 in 16.
std::uint32_t Encode(double n, double top)
{
    return std::uint32_t(std::clamp(std::floor((n + 1) * (top / 2) + 0.5), 0.0, top));
}

}  // namespace

void NormalMapInto(const Layer& pixels, const NormalMapSettings& settings, Layer& normals)
{
    ForEachNormal(pixels, settings, [&](int i, double nx, double ny, double nz) {
        normals[i] = Encode(nx, 255) << 16 | Encode(ny, 255) << 8 | Encode(nz, 255);
    });
}

Layer NormalMap(const Layer& pixels, const NormalMapSettings& settings)
{
    Layer normals{};
    NormalMapInto(pixels, settings, normals);
    return normals;
}

std::vector<std::uint16_t> NormalMap16(const Layer& pixels, const NormalMapSettings& settings)
{
    std::vector<std::uint16_t> normals(std::size_t(kPixels) * 3);
    ForEachNormal(pixels, settings, [&](int i, double nx, double ny, double nz) {
        normals[3 * i] = std::uint16_t(Encode(nx, 65535));
        normals[3 * i + 1] = std::uint16_t(Encode(ny, 65535));
        normals[3 * i + 2] = std::uint16_t(Encode(nz, 65535));
    });
    return normals;
}

std::vector<std::uint8_t> NormalMapPng16Bytes(const Layer& pixels, const NormalMapSettings& settings,
                                              const PngSettings& png)
{
    return Png16Bytes(NormalMap16(pixels, settings).data(), kSide, kSide, png);
}

std::vector<std::uint8_t> NormalMapDdsBytes(const Layer& pixels, const NormalMapSettings& settings)
{
    const auto normals = std::make_unique<Layer>();
    NormalMapInto(pixels, settings, *normals);
    return DdsBytes(RgbaOfLayer(*normals), DdsEncoding::Bc5, false);
}

std::vector<std::uint8_t> NormalMapBytes(const Layer& pixels, const NormalMapSettings& settings, OutputFormat format,
                                         NormalMapDepth depth, const PngSettings& png)
{
    if (!std::isfinite(settings.strength))
        return {};
    if (depth == NormalMapDepth::Sixteen)
        return format == OutputFormat::Png ? NormalMapPng16Bytes(pixels, settings, png) : std::vector<std::uint8_t>();
    if (format == OutputFormat::Dds)
        return NormalMapDdsBytes(pixels, settings);
    const auto normals = std::make_unique<Layer>();
    NormalMapInto(pixels, settings, *normals);
    return LayerImageBytes(*normals, format, png);
}

FileReport ExportNormalMap(const Engine& e, int layer, const NormalMapSettings& settings, const std::string& path,
                           NormalMapDepth depth, const PngSettings& png)
{
    const std::optional<OutputFormat> format = OutputFormatForPath(path);
    if (!format)
        return FileReport::Problem(UnknownOutputExtension(path), kFileError);
    if (!std::isfinite(settings.strength))
        return FileReport::Problem(kNotFiniteStrength, kError);
    if (*format != OutputFormat::Png)
        depth = NormalMapDepth::Eight;
    const auto bytes = NormalMapBytes(e.pixels(layer), settings, *format, depth, png);
    if (bytes.empty())
        return FileReport::Problem(kCreationFailed, kFileError);
    return WriteFileAtomically(path, bytes);
}

}  // namespace zirvane
