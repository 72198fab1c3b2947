// Loads a texture file into memory, rebuilds it with the Zirvane library and
// prints, for each of the four layers, its first pixel and its mean colour.
// With a second argument it also writes layer 0 there as a PNG image.
//
//   texture_layers TEXTURE.pxw [LAYER0.png]
#include <zirvane/zirvane.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: texture_layers TEXTURE.pxw [LAYER0.png]\n");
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
    if (argc == 3) {
        const std::vector<std::uint8_t> png = texture.png(0);
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
