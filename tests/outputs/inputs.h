// The realistic images the output tests write and read back: the layers of
// the example textures, rendered through the engine, and a noise layer
// (fractal plasma in each channel), each made into the image every DDS format
// is given.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/channel_pack.h"
#include "engine/formats/dds.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/texture_file.h"
#include "generators/generators.h"

namespace zirvane::outputs {

struct Input {
    std::string name;
    std::shared_ptr<const Engine> engine;
    int layer;
    std::string file = {};  // the texture file it was loaded from; none for the noise
};

// Every layer of every example texture that is not one flat colour (allLayers),
// or each texture's finished layer 0; and the noise layer.
inline std::vector<Input> RealisticInputs(bool allLayers)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(ZIRVANE_SOURCE_DIR) / "examples" / "textures"))
        if (entry.path().extension() == ".pxw")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Input> inputs;
    for (const fs::path& file : files) {
        auto engine = std::make_shared<Engine>();
        if (!LoadTextureFile(*engine, file.string()).ok)
            return {};
        for (int layer = 0; layer < (allLayers ? kLayerCount : 1); ++layer) {
            const Layer& pixels = engine->pixels(layer);
            if (std::all_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p == pixels[0]; }))
                continue;
            inputs.push_back({file.stem().string() + "_" + std::to_string(layer), engine, layer, file.string()});
        }
    }
    auto noise = std::make_shared<Engine>();
    for (int channel = 0; channel < 3; ++channel)
        GenerateFractalPlasma(*noise, 0, channel, 0x5E, 0xED, channel, 0x42);
    GenerateFractalPlasma(*noise, 1, 0, 0x0A, 0x1F, 0xA0, 0x77);
    inputs.push_back({"noise", std::move(noise), 0});
    return inputs;
}

// What each format is given: BC1 the layer, BC3 and RGBA8 the layer with the
// next layer's luma as alpha, BC4 the layer's luma, BC5 the layer's normal map.
inline RgbaImage ImageFor(const Input& input, DdsEncoding format)
{
    const Engine& e = *input.engine;
    const int next = (input.layer + 1) % kLayerCount;
    const auto channels = [&](PixelChannel red, std::optional<LayerChannel> alpha) {
        return PackChannels(e, {{input.layer, red}, {input.layer, PixelChannel::Green},
                                {input.layer, PixelChannel::Blue}, alpha});
    };
    switch (format) {
    case DdsEncoding::Bc1: return channels(PixelChannel::Red, std::nullopt);
    case DdsEncoding::Bc3:
    case DdsEncoding::Rgba8: return channels(PixelChannel::Red, LayerChannel{next, PixelChannel::Luma});
    case DdsEncoding::Bc4: return channels(PixelChannel::Luma, std::nullopt);
    case DdsEncoding::Bc5: break;
    }
    const auto normals = std::make_unique<Layer>(NormalMap(e.pixels(input.layer), {}));
    return RgbaOfLayer(*normals);
}

}  // namespace zirvane::outputs
