#include "engine/formats/normal_map.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "engine/core/luma.h"
#include "engine/formats/png.h"

namespace zirvane {
namespace {

int Height(std::uint32_t p, HeightSource source)
{
    const int r = int(p >> 16) & 255, g = int(p >> 8) & 255, b = int(p) & 255;
    switch (source) {
    case HeightSource::Red: return r;
    case HeightSource::Green: return g;
    case HeightSource::Blue: return b;
    case HeightSource::Luma: break;
    }
    return Luma(r, g, b);
}

// round((n + 1) / 2 * 255), halves up: 0 becomes 128.
std::uint32_t Encode(double n) { return std::uint32_t(std::clamp(std::floor((n + 1) * 127.5 + 0.5), 0.0, 255.0)); }

}  // namespace

std::optional<HeightSource> ParseHeightSource(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "r")
        return HeightSource::Red;
    if (lower == "g")
        return HeightSource::Green;
    if (lower == "b")
        return HeightSource::Blue;
    if (lower == "luma")
        return HeightSource::Luma;
    return std::nullopt;
}

Layer NormalMap(const Layer& pixels, const NormalMapSettings& settings)
{
    const auto heights = std::make_unique<std::array<int, kPixels>>();
    for (int i = 0; i < kPixels; ++i)
        (*heights)[i] = Height(pixels[i], settings.source);
    const auto h = [&](int x, int y) { return (*heights)[(y & 255) * kSide + (x & 255)]; };
    // Green up the image is against the row count; DirectX's green runs with it.
    const double k = settings.strength / 510, ky = settings.directX ? -k : k;
    Layer normals{};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const double nx = -k * (h(x + 1, y) - h(x - 1, y));
            const double ny = ky * (h(x, y + 1) - h(x, y - 1));
            const double length = std::sqrt(nx * nx + ny * ny + 1);
            normals[y * kSide + x] = Encode(nx / length) << 16 | Encode(ny / length) << 8 | Encode(1 / length);
        }
    return normals;
}

FileReport ExportNormalMap(const Engine& e, int layer, const NormalMapSettings& settings, const std::string& path)
{
    const auto normals = std::make_unique<Layer>(NormalMap(e.pixels(layer), settings));
    const auto bytes = PngBytes(*normals);
    if (bytes.empty())
        return FileReport::Problem(kCreationFailed, kFileError);
    return WriteFileAtomically(path, bytes);
}

}  // namespace zirvane
