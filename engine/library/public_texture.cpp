// The library's Texture: an engine of its own for each load, whose four
// layers are copied out once the replay is done.
#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "zirvane/zirvane.h"

namespace zirvane {

static_assert(Texture::kPixelsPerLayer == kPixels && Texture::kLayers == kLayerCount);

namespace {

struct Replayed {
    std::vector<std::uint32_t> pixels;  // the four layers, or empty
    std::string error;
};

template <class Load>
Replayed Replay(const Load& load)
{
    const auto engine = std::make_unique<Engine>();
    const FileReport report = load(*engine);
    if (!report.ok)
        return {{}, report.text};
    Replayed replayed;
    replayed.pixels.resize(std::size_t(kLayerCount) * kPixels);
    for (int layer = 0; layer < kLayerCount; ++layer)
        std::copy(engine->pixels(layer).begin(), engine->pixels(layer).end(),
                  replayed.pixels.begin() + std::ptrdiff_t(layer) * kPixels);
    return replayed;
}

}  // namespace

Texture::Texture() : error_("No texture file was loaded.") {}

Texture Texture::FromBytes(const std::uint8_t* data, std::size_t size)
{
    Replayed replayed = Replay([&](Engine& e) {
        return data || size == 0 ? LoadTextureBytes(e, {data, size}) : FileReport::Problem(kNotPxw, kFileError);
    });
    return Texture(std::move(replayed.pixels), std::move(replayed.error));
}

Texture Texture::FromFile(const std::string& path)
{
    Replayed replayed = Replay([&](Engine& e) { return LoadTextureFile(e, path); });
    return Texture(std::move(replayed.pixels), std::move(replayed.error));
}

const std::uint32_t* Texture::layer(int index) const
{
    if (pixels_.empty() || index < 0 || index >= kLayers)
        return nullptr;
    return pixels_.data() + std::size_t(index) * kPixelsPerLayer;
}

std::vector<std::uint8_t> Texture::targa(int index) const
{
    const std::uint32_t* pixels = layer(index);
    if (!pixels)
        return {};
    // On the heap: a layer is 256 KiB, more than a small thread's stack.
    const auto copy = std::make_unique<Layer>();
    std::copy_n(pixels, kPixels, copy->begin());
    return TargaBytes(*copy);
}

std::vector<std::uint8_t> Texture::png(int index) const
{
    const std::uint32_t* pixels = layer(index);
    return pixels ? PngBytes(pixels, kSide, kSide) : std::vector<std::uint8_t>{};
}

}  // namespace zirvane
