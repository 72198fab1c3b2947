// Loads a texture file into memory, rebuilds it with the Zirvane library and
// prints, for each of the four layers, its first pixel and its mean colour.
// With more arguments it also writes layer 0 as a PNG image and as a DDS file
// (BC3 with its mip chain, alpha from layer 1's luma).
//
//   texture_layers TEXTURE.pxw [LAYER0.png [LAYER0.dds]]
//
// texture_layers.c and texture_layers.py do the same through the C interface.
#include <zirvane/zirvane.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool Write(const char* path, const std::vector<std::uint8_t>& bytes, zirvane::ErrorCode made)
{
    const zirvane::ErrorCode saved = made == zirvane::ErrorCode::None ? zirvane::SaveFile(path, bytes) : made;
    if (saved != zirvane::ErrorCode::None)
        std::fprintf(stderr, "%s: %s\n", path, zirvane::ErrorMessage(saved));
    return saved == zirvane::ErrorCode::None;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: texture_layers TEXTURE.pxw [LAYER0.png [LAYER0.dds]]\n");
        return 2;
    }
    // A game would have the bytes already, embedded or packed with its data.
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    const zirvane::Texture texture = zirvane::Texture::FromBytes(bytes.data(), bytes.size());
    if (!texture) {
        std::fprintf(stderr, "%s: %s\n", argv[1], texture.error().c_str());
        return 1;
    }
    for (int layer = 0; layer < zirvane::Texture::kLayers; ++layer) {
        const std::uint32_t* pixels = texture.layer(layer);
        std::uint64_t red = 0, green = 0, blue = 0;
        for (int i = 0; i < zirvane::Texture::kPixelsPerLayer; ++i) {
            red += (pixels[i] >> 16) & 0xFF;
            green += (pixels[i] >> 8) & 0xFF;
            blue += pixels[i] & 0xFF;
        }
        const int n = zirvane::Texture::kPixelsPerLayer;
        std::printf("layer %d: %d pixels, first #%06X, mean #%02X%02X%02X\n", layer, n, unsigned(pixels[0]),
                    unsigned(red / n), unsigned(green / n), unsigned(blue / n));
    }
    zirvane::ErrorCode error = zirvane::ErrorCode::None;
    if (argc >= 3 && !Write(argv[2], texture.png(0, &error), error))
        return 1;
    const zirvane::DdsOptions bc3{zirvane::DdsFormat::Bc3, false, zirvane::ChannelSource{1, zirvane::Channel::Luma}};
    if (argc >= 4 && !Write(argv[3], texture.dds(0, bc3, &error), error))
        return 1;
    return 0;
}
