// Zirvane: rebuilds procedural textures from their texture files (.pxw) at run time.
//
// A texture file holds the list of operations that made the texture, a few
// hundred bytes for most; loading replays the list and gives four layers of
// 256 x 256 pixels, exactly the pixels the Zirvane window shows, or the same
// texture with finer pixels at a side of 512, 1024, 2048 or 4096, and the
// images a game loads: PNG, Targa, DDS with its mip chain, normal maps and
// channel packings, all at the texture's side.
//
//   #include <zirvane/zirvane.h>
//
//   const zirvane::Texture texture = zirvane::Texture::FromBytes(data, size);  // or (data, size, 1024)
//   if (!texture)
//       std::fprintf(stderr, "%s\n", texture.error().c_str());
//   const std::uint32_t* pixels = texture.layer(0);  // 0x00RRGGBB, row 0 first
//   const std::vector<std::uint8_t> dds = texture.dds(0, {zirvane::DdsFormat::Bc1});
//
// Link the CMake target Zirvane::zirvane_shared or Zirvane::zirvane_static
// (find_package(Zirvane)), or use pkg-config's zirvane. The header needs C++17.
// The same library has a C interface, <zirvane/zirvane_c.h>.
#pragma once

#include <zirvane/api.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zirvane {

// Why a load or an output failed; the same numbers as the C interface's zv_error.
enum class ErrorCode : int {
    None = ZV_ERROR_NONE,
    NoSuchFile = ZV_ERROR_NO_SUCH_FILE,
    NotAFile = ZV_ERROR_NOT_A_FILE,
    PermissionDenied = ZV_ERROR_PERMISSION_DENIED,
    NotATexture = ZV_ERROR_NOT_A_TEXTURE,
    Damaged = ZV_ERROR_DAMAGED,
    TooLong = ZV_ERROR_TOO_LONG,
    NoFilters = ZV_ERROR_NO_FILTERS,
    BadArgument = ZV_ERROR_BAD_ARGUMENT,
    WriteFailed = ZV_ERROR_WRITE_FAILED,
    OutOfMemory = ZV_ERROR_OUT_OF_MEMORY,
};

// One sentence for each code, the same as zv_error_message; never nullptr
// (an unknown code has a text of its own).
ZIRVANE_API const char* ErrorMessage(ErrorCode code) noexcept;

// One value of every pixel of a layer: its red, green or blue byte, or its
// luma, (77 R + 150 G + 29 B) >> 8.
enum class Channel { Red, Green, Blue, Luma };

// A channel of one layer (0-3).
struct ZIRVANE_API ChannelSource {
    int layer = 0;
    Channel channel = Channel::Red;

    // "L.C": a layer digit 0-3, a dot and R, G, B or luma in either case
    // ("1.R", "3.luma"), as the command line writes a channel source; nothing
    // for any other text.
    static std::optional<ChannelSource> Parse(std::string_view text) noexcept;
};

// An image whose red, green, blue and alpha each come from any layer's channel
// (occlusion, roughness and metalness packed into one texture); alpha is 255
// when it has no source.
struct PackSpec {
    ChannelSource red, green, blue;
    std::optional<ChannelSource> alpha;

    PackSpec(ChannelSource red = {0, Channel::Red}, ChannelSource green = {0, Channel::Green},
             ChannelSource blue = {0, Channel::Blue}, std::optional<ChannelSource> alpha = std::nullopt) noexcept
        : red(red), green(green), blue(blue), alpha(alpha)
    {
    }

    // The layer's own colours, with alpha from `alpha`.
    static PackSpec OfLayer(int layer, std::optional<ChannelSource> alpha = std::nullopt)
    {
        return {{layer, Channel::Red}, {layer, Channel::Green}, {layer, Channel::Blue}, alpha};
    }
};

// DDS files always hold the whole mip chain, down to 1 x 1, each level filtered
// with wrapping so it tiles as the texture does.
enum class DdsFormat {
    Bc1,    // red, green, blue
    Bc3,    // red, green, blue and alpha
    Bc4,    // one channel: a height or a mask
    Bc5,    // red and green: a normal map's X and Y
    Rgba8,  // uncompressed red, green, blue and alpha bytes
};

struct DdsOptions {
    DdsFormat format;
    // Marks BC1, BC3 and RGBA8 as sRGB and filters their mips in linear light;
    // BC4 and BC5 have no sRGB form and refuse it.
    bool srgb;
    // BC3 and RGBA8 only: where alpha comes from (else 255).
    std::optional<ChannelSource> alpha;
    // BC4 only: the channel of the layer it holds.
    Channel channel;

    DdsOptions(DdsFormat format = DdsFormat::Bc1, bool srgb = false, std::optional<ChannelSource> alpha = std::nullopt,
               Channel channel = Channel::Red) noexcept
        : format(format), srgb(srgb), alpha(alpha), channel(channel)
    {
    }
};

enum class NormalMapFormat {
    Png8,   // 8-bit RGB PNG, the window's export
    Png16,  // 16-bit RGB PNG of normals worked out in double
    Bc5,    // DDS BC5 of the 8-bit map's X and Y, with its mip chain
};

// A layer's channel read as a height field and turned into a tangent-space
// normal map. `strength` is the height in pixels of a rise from 0 to 255
// (0-10,000); the OpenGL convention points green up the image, DirectX's down.
struct NormalMapOptions {
    Channel height;
    double strength;
    bool directX;
    NormalMapFormat format;

    NormalMapOptions(Channel height = Channel::Luma, double strength = 4, bool directX = false,
                     NormalMapFormat format = NormalMapFormat::Png8) noexcept
        : height(height), strength(strength), directX(directX), format(format)
    {
    }
};

// A texture rebuilt from a texture file: four layers of side() x side()
// pixels (256 x 256 unless a larger side was asked for), or, when the file
// did not load, no pixels and the reason. A plain value: copy,
// move and keep it as you like. Loading builds its own working state, so
// several textures may be loaded at once on different threads, and keeps its
// layers off the stack, so a thread with a small stack (64 KiB) will do.
//
// Every output is worked out from the layers when asked for and returned as the
// bytes of a file; it is empty when the texture has no pixels, an argument is
// out of range or memory runs out, and `error`, when given, is set to the
// cause (None when the bytes are there). Every image is side() x side()
// pixels. Outputs never throw.
class ZIRVANE_API Texture {
public:
    // The default side, 256, at which a texture is exactly what the window shows.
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
    //
    // `side` is the side of the layers: 256 (the window's pixels), 512, 1024,
    // 2048 or 4096, the same texture with 2, 4, 8 or 16 pixels to each of its
    // texels (a 4096 texture holds 256 MiB of layers). Any other side gives a
    // texture without pixels whose error() says which sides there are, with
    // the code BadArgument.
    static Texture FromBytes(const std::uint8_t* data, std::size_t size) noexcept;
    static Texture FromBytes(const std::uint8_t* data, std::size_t size, int side) noexcept;

    // Reads the file at `path` and replays it as FromBytes does; a file that
    // cannot be read, or is no regular file (a FIFO, socket or device, which
    // is refused at once, never waited on), gives "File is not an PXW!" and
    // the code of the reason (NoSuchFile, NotAFile, PermissionDenied).
    static Texture FromFile(const std::string& path) noexcept;
    static Texture FromFile(const std::string& path, int side) noexcept;

    // Whether the file loaded and the layers hold its pixels.
    bool ok() const noexcept { return !layers_.empty(); }
    explicit operator bool() const noexcept { return ok(); }

    // Why the file did not load: a message, and its code; empty and None when
    // it did.
    const std::string& error() const noexcept { return error_; }
    ErrorCode errorCode() const noexcept { return errorCode_; }

    // The side of the layers, 256 to 4096; 0 when the texture has no pixels.
    int side() const noexcept;

    // Layer `index` (0-3): side() x side() pixels (65,536 at 256), row-major,
    // row 0 at the top, each pixel 0x00RRGGBB (the top byte is 0). nullptr
    // when the texture has no pixels or `index` is out of range. The pointer
    // is valid as long as this texture is, unchanged.
    const std::uint32_t* layer(int index) const noexcept;

    // The layer as 4 x side() x side() bytes (262,144 at 256): red, green,
    // blue and 255 for each pixel, row 0 first.
    std::vector<std::uint8_t> rgba8(int layer, ErrorCode* error = nullptr) const noexcept;

    // An uncompressed 24-bit Targa (.tga, 196,626 bytes at 256, the Zirvane
    // window's export) and an 8-bit RGB PNG of the layer.
    std::vector<std::uint8_t> targa(int layer, ErrorCode* error = nullptr) const noexcept;
    std::vector<std::uint8_t> png(int layer, ErrorCode* error = nullptr) const noexcept;
    // An 8-bit greyscale PNG of one channel of the layer, or of its luma.
    std::vector<std::uint8_t> png(int layer, Channel grey, ErrorCode* error = nullptr) const noexcept;
    // A DDS file of the layer.
    std::vector<std::uint8_t> dds(int layer, const DdsOptions& options = {},
                                  ErrorCode* error = nullptr) const noexcept;
    // The layer's normal map as a PNG (8 or 16 bits) or a BC5 DDS. Its strength
    // is a height per texel, so a map at any side is the 256 one with finer pixels.
    std::vector<std::uint8_t> normalMap(int layer, const NormalMapOptions& options = {},
                                        ErrorCode* error = nullptr) const noexcept;

    // A packed image as 4 x side() x side() bytes, red, green, blue and alpha for each pixel;
    // and as image files: a PNG (8-bit RGBA with an alpha source, else RGB), a
    // Targa (32 bits with an alpha source, else 24) and a DDS, where BC4 holds
    // the red channel, BC5 red and green, and an alpha source needs BC3 or RGBA8.
    std::vector<std::uint8_t> pack(const PackSpec& request, ErrorCode* error = nullptr) const noexcept;
    std::vector<std::uint8_t> png(const PackSpec& request, ErrorCode* error = nullptr) const noexcept;
    std::vector<std::uint8_t> targa(const PackSpec& request, ErrorCode* error = nullptr) const noexcept;
    std::vector<std::uint8_t> dds(const PackSpec& request, DdsFormat format, bool srgb = false,
                                  ErrorCode* error = nullptr) const noexcept;

private:
    using LayerPixels = std::array<std::uint32_t, kPixelsPerLayer>;

    Texture(std::vector<LayerPixels> layers, std::string error, ErrorCode code) noexcept;
    template <class Load>
    static Texture Loaded(const Load& load) noexcept;
    static Texture LoadedAt(const std::uint8_t* data, std::size_t size, int side) noexcept;
    static Texture Refused(std::string error, ErrorCode code) noexcept;
    template <class Make>
    std::vector<std::uint8_t> output(ErrorCode* error, Make make) const noexcept;
    // How many blocks of kPixelsPerLayer words each layer takes: (side / 256)^2.
    std::size_t blocksPerLayer() const noexcept;

    // The four layers one after another, each in blocksPerLayer() blocks of
    // kPixelsPerLayer words (one at 256), or none.
    std::vector<LayerPixels> layers_;
    std::string error_;
    ErrorCode errorCode_ = ErrorCode::None;
};

// Writes bytes to a file through a temporary file in the same folder that
// replaces the target only once every byte is written, so a failed write
// leaves an old file as it was. WriteFailed when the file cannot be made or
// written, BadArgument for nullptr with a size.
ZIRVANE_API ErrorCode SaveFile(const std::string& path, const std::uint8_t* data, std::size_t size) noexcept;
inline ErrorCode SaveFile(const std::string& path, const std::vector<std::uint8_t>& bytes) noexcept
{
    return SaveFile(path, bytes.data(), bytes.size());
}

// How many threads beside the calling one Zirvane may use, for the whole
// process: a load runs the operations of its file that touch different
// layers at once and shares the rows of the heavy ones out over them, with
// the same pixels whatever the number. n >= 0 allows at most n (0: every
// texture loads on the thread that asks for it alone); a negative n restores
// the default, one thread for each core the process may use (its affinity
// mask) less the calling one, at most 7. The count is never more than the
// cores allow, and no thread starts before the first load that uses one. A
// program that loads several textures at once, one on each of its own
// threads, runs best with 0.
ZIRVANE_API void SetWorkerThreads(int n) noexcept;

// How every PNG the library makes is compressed, for the whole process: the
// pixels are the same either way. Fast, the default, takes about a fifth of
// the time of Best for files about 17 % larger; Best is libpng's defaults
// (zlib level 6, a filter chosen for each row), the files Zirvane always made.
enum class PngCompression { Fast, Best };
ZIRVANE_API void SetPngCompression(PngCompression compression) noexcept;

}  // namespace zirvane
