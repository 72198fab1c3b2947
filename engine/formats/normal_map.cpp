#include "engine/formats/normal_map.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/formats/dds.h"
#include "engine/formats/layer_image.h"
#include "engine/formats/png.h"

namespace zirvane {
namespace {

// round((n + 1) / 2 * top), halves up: 0 becomes 128 in 8 bits, 32768 in 16.
std::uint32_t Encode(double n, double top)
{
    return std::uint32_t(std::clamp(std::floor((n + 1) * (top / 2) + 0.5), 0.0, top));
}

// Calls store(i, nx, ny, nz) with the unit normal of every pixel i.
template <class Store>
void ForEachNormal(LayerView pixels, const NormalMapSettings& settings, Store store)
{
    const int side = pixels.side, wrap = side - 1;  // a power of two
    std::vector<std::uint8_t> heights(pixels.count());
    for (std::size_t i = 0; i < heights.size(); ++i)
        heights[i] = ChannelValue(pixels[i], settings.source);
    const auto h = [&](int x, int y) {
        return int(heights[std::size_t(y & wrap) * std::size_t(side) + std::size_t(x & wrap)]);
    };
    // Green up the image is against the row count; DirectX's green runs with it.
    // At 256 the factor is exactly S / 510 (S times 1).
    const double k = settings.strength * (side / kSide) / 510, ky = settings.directX ? -k : k;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double nx = -k * (h(x + 1, y) - h(x - 1, y));
            const double ny = ky * (h(x, y + 1) - h(x, y - 1));
            const double length = std::sqrt(nx * nx + ny * ny + 1);
            store(std::size_t(y) * std::size_t(side) + std::size_t(x), nx / length, ny / length, 1 / length);
        }
}

// The 8-bit map at the layer's side.
std::vector<std::uint32_t> Normals8(LayerView pixels, const NormalMapSettings& settings)
{
    std::vector<std::uint32_t> normals(pixels.count());
    ForEachNormal(pixels, settings, [&](std::size_t i, double nx, double ny, double nz) {
        normals[i] = Encode(nx, 255) << 16 | Encode(ny, 255) << 8 | Encode(nz, 255);
    });
    return normals;
}


}  // namespace

void NormalMapInto(const Layer& pixels, const NormalMapSettings& settings, Layer& normals)
{
    ForEachNormal(pixels, settings, [&](std::size_t i, double nx, double ny, double nz) {
        normals[i] = Encode(nx, 255) << 16 | Encode(ny, 255) << 8 | Encode(nz, 255);
    });
}

Layer NormalMap(const Layer& pixels, const NormalMapSettings& settings)
{
    Layer normals{};
    NormalMapInto(pixels, settings, normals);
    return normals;
}

std::vector<std::uint16_t> NormalMap16(LayerView pixels, const NormalMapSettings& settings)
{
    std::vector<std::uint16_t> normals(pixels.count() * 3);
    ForEachNormal(pixels, settings, [&](std::size_t i, double nx, double ny, double nz) {
        normals[3 * i] = std::uint16_t(Encode(nx, 65535));
        normals[3 * i + 1] = std::uint16_t(Encode(ny, 65535));
        normals[3 * i + 2] = std::uint16_t(Encode(nz, 65535));
    });
    return normals;
}

std::vector<std::uint8_t> NormalMapPng16Bytes(LayerView pixels, const NormalMapSettings& settings,
                                              const PngSettings& png)
{
    return Png16Bytes(NormalMap16(pixels, settings).data(), pixels.side, pixels.side, png);
}

std::vector<std::uint8_t> NormalMapDdsBytes(LayerView pixels, const NormalMapSettings& settings)
{
    const std::vector<std::uint32_t> normals = Normals8(pixels, settings);
    return DdsBytes(RgbaOfLayer({normals.data(), pixels.side}), DdsEncoding::Bc5, false);
}

std::vector<std::uint8_t> NormalMapBytes(LayerView pixels, const NormalMapSettings& settings, OutputFormat format,
                                         NormalMapDepth depth, const PngSettings& png)
{
    if (!std::isfinite(settings.strength))
        return {};
    if (depth == NormalMapDepth::Sixteen)
        return format == OutputFormat::Png ? NormalMapPng16Bytes(pixels, settings, png) : std::vector<std::uint8_t>();
    if (format == OutputFormat::Dds)
        return NormalMapDdsBytes(pixels, settings);
    const std::vector<std::uint32_t> normals = Normals8(pixels, settings);
    return LayerImageBytes({normals.data(), pixels.side}, format, png);
}

FileReport ExportNormalMap(const Engine& e, int layer, const NormalMapSettings& settings, const std::string& path,
                           NormalMapDepth depth, const PngSettings& png)
{
    return ExportNormalMap(e.pixels(layer), settings, path, depth, png);
}

FileReport ExportNormalMap(LayerView pixels, const NormalMapSettings& settings, const std::string& path,
                           NormalMapDepth depth, const PngSettings& png)
{
    const std::optional<OutputFormat> format = OutputFormatForPath(path);
    if (!format)
        return FileReport::Problem(UnknownOutputExtension(path), kFileError);
    if (!std::isfinite(settings.strength))
        return FileReport::Problem(kNotFiniteStrength, kError);
    if (*format != OutputFormat::Png)
        depth = NormalMapDepth::Eight;
    const auto bytes = NormalMapBytes(pixels, settings, *format, depth, png);
    if (bytes.empty())
        return FileReport::Problem(kCreationFailed, kFileError);
    return WriteFileAtomically(path, bytes);
}

}  // namespace zirvane
