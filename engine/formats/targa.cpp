#include "engine/formats/targa.h"

namespace zirvane {

std::vector<std::uint8_t> TargaBytes(const Layer& pixels)
{
    std::vector<std::uint8_t> bytes(kTargaSize, 0);
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = 0;
    bytes[13] = 1;  // width 256, little-endian
    bytes[14] = 0;
    bytes[15] = 1;  // height 256
    bytes[16] = 24;
    bytes[17] = 0;  // origin lower left: the file starts with row 255
    std::uint8_t* out = bytes.data() + 18;
    for (int row = kSide - 1; row >= 0; --row) {
        for (int column = 0; column < kSide; ++column) {
            const std::uint32_t p = pixels[row * kSide + column];
            *out++ = std::uint8_t(p);
            *out++ = std::uint8_t(p >> 8);
            *out++ = std::uint8_t(p >> 16);
        }
    }
    return bytes;
}

FileReport ExportTarga(const Engine& e, int layer, const std::string& path)
{
    return WriteFileAtomically(path, TargaBytes(e.pixels(layer)));
}

}  // namespace zirvane
