// Zirvane: rebuilds procedural textures from their texture files (.pxw) at run time.
//
// A texture file holds the list of operations that made the texture, a few
// hundred bytes for most; loading replays the list and gives four layers of
// 256 x 256 pixels, exactly the pixels the Zirvane window shows.
//
//   #include <zirvane/zirvane.h>
//
//   const zirvane::Texture texture = zirvane::Texture::FromBytes(data, size);
//   if (!texture)
//       std::fprintf(stderr, "%s\n", texture.error().c_str());
//   const std::uint32_t* pixels = texture.layer(0);  // 0x00RRGGBB, row 0 first
//
// Link the CMake target Zirvane::engine (find_package(Zirvane)). The header
// needs C++17.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zirvane {

// A texture rebuilt from a texture file: four layers of 256 x 256 pixels, or,
// when the file did not load, no pixels and the reason. A plain value: copy,
// move and keep it as you like. Loading builds its own working state, so
// several textures may be loaded at once on different threads, and keeps its
// layers off the stack, so a thread with a small stack (64 KiB) will do.
class Texture {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 256;
    static constexpr int kLayers = 4;
    static constexpr int kPixelsPerLayer = kWidth * kHeight;  // 65,536

    // An empty texture: no pixels, and error() says nothing was loaded.
    Texture();

    // Replays the texture file held in `size` bytes at `data` (the whole file,
    // header included; the bytes are only read, and may go once this returns).
    // A file that is not a texture, is cut short, is longer than a texture can
    // be or holds no operations gives a texture without pixels whose error()
    // is the message the Zirvane window shows for it (for example
    // "File is not an PXW!" or "Texture has 0 filters!").
    static Texture FromBytes(const std::uint8_t* data, std::size_t size);

    // Reads the file at `path` and replays it as FromBytes does; a file that
    // cannot be read, or is no regular file (a FIFO, socket or device, which
    // is refused at once, never waited on), gives "File is not an PXW!".
    static Texture FromFile(const std::string& path);

    // Whether the file loaded and the layers hold its pixels.
    bool ok() const { return !pixels_.empty(); }
    explicit operator bool() const { return ok(); }

    // Why the file did not load; empty when it did.
    const std::string& error() const { return error_; }

    // Layer `index` (0-3): 65,536 pixels, row-major, 256 rows of 256 with row 0
    // at the top, each pixel 0x00RRGGBB (the top byte is 0). nullptr when the
    // texture has no pixels or `index` is out of range. The pointer is valid
    // as long as this texture is, unchanged.
    const std::uint32_t* layer(int index) const;

    // Layer `index` as the bytes of an image file: an uncompressed 24-bit Targa
    // (.tga, 196,626 bytes, the Zirvane window's export), or an 8-bit RGB PNG.
    // Empty when layer(index) is nullptr.
    std::vector<std::uint8_t> targa(int index) const;
    std::vector<std::uint8_t> png(int index) const;

private:
    Texture(std::vector<std::uint32_t> pixels, std::string error)
        : pixels_(std::move(pixels)), error_(std::move(error)) {}

    std::vector<std::uint32_t> pixels_;  // kLayers x kPixelsPerLayer, or empty
    std::string error_;
};

}  // namespace zirvane
