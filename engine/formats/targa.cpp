#include "engine/formats/targa.h"

#include <cassert>

namespace zirvane {
namespace {

// Uncompressed true colour, origin lower left: the file starts with the bottom row.
std::vector<std::uint8_t> TargaHeader(int side, int depth, int alphaBits)
{
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = std::uint8_t(side);
    bytes[13] = std::uint8_t(side >> 8);  // width, little-endian
    bytes[14] = std::uint8_t(side);
    bytes[15] = std::uint8_t(side >> 8);  // height
    bytes[16] = std::uint8_t(depth);
    bytes[17] = std::uint8_t(alphaBits);  // and origin lower left
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> TargaBytes(LayerView pixels)
{
    const int side = pixels.side;
    assert(side <= 65535);
    std::vector<std::uint8_t> bytes = TargaHeader(side, 24, 0);
    bytes.resize(18 + pixels.count() * 3);
    std::uint8_t* out = bytes.data() + 18;
    for (int row = side - 1; row >= 0; --row) {
        for (int column = 0; column < side; ++column) {
            const std::uint32_t p = pixels[std::size_t(row) * std::size_t(side) + std::size_t(column)];
            *out++ = std::uint8_t(p);
            *out++ = std::uint8_t(p >> 8);
            *out++ = std::uint8_t(p >> 16);
        }
    }
    return bytes;
}

std::vector<std::uint8_t> TargaBytes(const RgbaImage& image, bool withAlpha)
{
    assert(image.side <= 65535);
    std::vector<std::uint8_t> bytes = TargaHeader(image.side, withAlpha ? 32 : 24, withAlpha ? 8 : 0);
    for (int row = image.side - 1; row >= 0; --row)
        for (int column = 0; column < image.side; ++column) {
            const std::uint8_t* p = &image.bytes[(std::size_t(row) * image.side + column) * 4];
            bytes.insert(bytes.end(), {p[2], p[1], p[0]});
            if (withAlpha)
                bytes.push_back(p[3]);
        }
    return bytes;
}

FileReport ExportTarga(const Engine& e, int layer, const std::string& path)
{
    return WriteFileAtomically(path, TargaBytes(e.pixels(layer)));
}

}  // namespace zirvane
