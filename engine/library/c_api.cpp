// The C interface: a thin layer over zirvane::Texture that turns its values
// into plain C ones and catches every C++ failure at the border.
#include <cstdlib>
#include <cstring>
#include <new>

#include "zirvane/zirvane.h"
#include "zirvane/zirvane_c.h"

struct zv_texture {
    zirvane::Texture texture;
};

namespace {

using zirvane::ErrorCode;

static_assert(ZV_WIDTH == zirvane::Texture::kWidth && ZV_HEIGHT == zirvane::Texture::kHeight);
static_assert(ZV_LAYERS == zirvane::Texture::kLayers && ZV_PIXELS_PER_LAYER == zirvane::Texture::kPixelsPerLayer);
// The C and C++ enumerations are one list: the same numbers in the same order.
static_assert(int(zirvane::Channel::Luma) == ZV_CHANNEL_LUMA && int(zirvane::Channel::Red) == ZV_CHANNEL_RED);
static_assert(int(zirvane::DdsFormat::Bc1) == ZV_DDS_BC1 && int(zirvane::DdsFormat::Rgba8) == ZV_DDS_RGBA8);
static_assert(int(zirvane::NormalMapFormat::Png8) == ZV_NORMAL_MAP_PNG8 &&
              int(zirvane::NormalMapFormat::Bc5) == ZV_NORMAL_MAP_BC5);

void Tell(zv_error* error, ErrorCode code)
{
    if (error)
        *error = zv_error(code);
}

zirvane::ChannelSource Source(const zv_source& source)
{
    return {source.layer, zirvane::Channel(source.channel)};
}

zirvane::PackSpec PackingOf(const zv_pack_spec& request)
{
    zirvane::PackSpec packed{Source(request.red), Source(request.green), Source(request.blue), std::nullopt};
    if (request.has_alpha)
        packed.alpha = Source(request.alpha);
    return packed;
}

// Copies the bytes an output made into a buffer the caller frees with
// zv_free_buffer, or tells why there are none.
template <class Make>
std::uint8_t* Buffer(const zv_texture* texture, std::size_t* size, zv_error* error, Make make)
{
    if (size)
        *size = 0;
    if (!texture) {
        Tell(error, ErrorCode::BadArgument);
        return nullptr;
    }
    ErrorCode code = ErrorCode::None;
    const std::vector<std::uint8_t> bytes = make(texture->texture, &code);
    if (code != ErrorCode::None) {
        Tell(error, code);
        return nullptr;
    }
    auto* buffer = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
    if (!buffer) {
        Tell(error, ErrorCode::OutOfMemory);
        return nullptr;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    if (size)
        *size = bytes.size();
    Tell(error, ErrorCode::None);
    return buffer;
}

// A null request is refused like a null texture, before the output runs.
template <class Make>
std::uint8_t* Packed(const zv_texture* texture, const zv_pack_spec* request, std::size_t* size, zv_error* error, Make make)
{
    return Buffer(request ? texture : nullptr, size, error,
                  [&](const zirvane::Texture& t, ErrorCode* code) { return make(t, PackingOf(*request), code); });
}

zv_texture* Loaded(zirvane::Texture texture, zv_error* error)
{
    if (!texture) {
        Tell(error, texture.errorCode());
        return nullptr;
    }
    auto* loaded = new (std::nothrow) zv_texture{std::move(texture)};
    Tell(error, loaded ? ErrorCode::None : ErrorCode::OutOfMemory);
    return loaded;
}

}  // namespace

extern "C" {

const char* zv_version(void) { return ZIRVANE_VERSION_STRING; }

const char* zv_error_message(zv_error error) { return zirvane::ErrorMessage(ErrorCode(error)); }

zv_texture* zv_load_file_at(const char* path, int side, zv_error* error)
{
    if (!path) {
        Tell(error, ErrorCode::BadArgument);
        return nullptr;
    }
    try {
        return Loaded(zirvane::Texture::FromFile(path, side), error);
    } catch (const std::bad_alloc&) {  // the path's string
        Tell(error, ErrorCode::OutOfMemory);
        return nullptr;
    }
}

zv_texture* zv_load_bytes_at(const void* data, size_t size, int side, zv_error* error)
{
    return Loaded(zirvane::Texture::FromBytes(static_cast<const std::uint8_t*>(data), size, side), error);
}

zv_texture* zv_load_file(const char* path, zv_error* error) { return zv_load_file_at(path, ZV_WIDTH, error); }

zv_texture* zv_load_bytes(const void* data, size_t size, zv_error* error)
{
    return zv_load_bytes_at(data, size, ZV_WIDTH, error);
}

int zv_side(const zv_texture* texture) { return texture ? texture->texture.side() : 0; }

void zv_free(zv_texture* texture) { delete texture; }

const uint32_t* zv_layer(const zv_texture* texture, int layer)
{
    return texture ? texture->texture.layer(layer) : nullptr;
}

void zv_free_buffer(uint8_t* buffer) { std::free(buffer); }

uint8_t* zv_rgba8(const zv_texture* texture, int layer, size_t* size, zv_error* error)
{
    return Buffer(texture, size, error, [&](const zirvane::Texture& t, ErrorCode* code) { return t.rgba8(layer, code); });
}

uint8_t* zv_targa(const zv_texture* texture, int layer, size_t* size, zv_error* error)
{
    return Buffer(texture, size, error, [&](const zirvane::Texture& t, ErrorCode* code) { return t.targa(layer, code); });
}

uint8_t* zv_png(const zv_texture* texture, int layer, size_t* size, zv_error* error)
{
    return Buffer(texture, size, error, [&](const zirvane::Texture& t, ErrorCode* code) { return t.png(layer, code); });
}

uint8_t* zv_png_grey(const zv_texture* texture, int layer, zv_channel channel, size_t* size, zv_error* error)
{
    return Buffer(texture, size, error, [&](const zirvane::Texture& t, ErrorCode* code) {
        return t.png(layer, zirvane::Channel(channel), code);
    });
}

uint8_t* zv_dds(const zv_texture* texture, int layer, zv_dds_format format, int srgb, const zv_source* alpha,
                zv_channel channel, size_t* size, zv_error* error)
{
    zirvane::DdsOptions options{zirvane::DdsFormat(format), srgb != 0, std::nullopt, zirvane::Channel(channel)};
    if (alpha)
        options.alpha = Source(*alpha);
    return Buffer(texture, size, error, [&](const zirvane::Texture& t, ErrorCode* code) {
        return t.dds(layer, options, code);
    });
}

uint8_t* zv_normal_map(const zv_texture* texture, int layer, zv_channel height, double strength, int directx,
                       zv_normal_map_format format, size_t* size, zv_error* error)
{
    const zirvane::NormalMapOptions options{zirvane::Channel(height), strength, directx != 0,
                                            zirvane::NormalMapFormat(format)};
    return Buffer(texture, size, error, [&](const zirvane::Texture& t, ErrorCode* code) {
        return t.normalMap(layer, options, code);
    });
}

uint8_t* zv_pack(const zv_texture* texture, const zv_pack_spec* request, size_t* size, zv_error* error)
{
    return Packed(texture, request, size, error, [](const zirvane::Texture& t, const zirvane::PackSpec& packed,
                                                 ErrorCode* code) { return t.pack(packed, code); });
}

uint8_t* zv_pack_png(const zv_texture* texture, const zv_pack_spec* request, size_t* size, zv_error* error)
{
    return Packed(texture, request, size, error, [](const zirvane::Texture& t, const zirvane::PackSpec& packed,
                                                 ErrorCode* code) { return t.png(packed, code); });
}

uint8_t* zv_pack_targa(const zv_texture* texture, const zv_pack_spec* request, size_t* size, zv_error* error)
{
    return Packed(texture, request, size, error, [](const zirvane::Texture& t, const zirvane::PackSpec& packed,
                                                 ErrorCode* code) { return t.targa(packed, code); });
}

uint8_t* zv_pack_dds(const zv_texture* texture, const zv_pack_spec* request, zv_dds_format format, int srgb,
                     size_t* size, zv_error* error)
{
    return Packed(texture, request, size, error,
                  [&](const zirvane::Texture& t, const zirvane::PackSpec& packed, ErrorCode* code) {
                      return t.dds(packed, zirvane::DdsFormat(format), srgb != 0, code);
                  });
}

zv_error zv_parse_source(const char* text, zv_source* source)
{
    if (!text)
        return ZV_ERROR_BAD_ARGUMENT;
    const auto parsed = zirvane::ChannelSource::Parse(text);
    if (!parsed)
        return ZV_ERROR_BAD_ARGUMENT;
    if (source)
        *source = {parsed->layer, zv_channel(parsed->channel)};
    return ZV_ERROR_NONE;
}

zv_error zv_save_file(const char* path, const void* data, size_t size)
{
    if (!path)
        return ZV_ERROR_BAD_ARGUMENT;
    try {
        return zv_error(zirvane::SaveFile(path, static_cast<const std::uint8_t*>(data), size));
    } catch (const std::bad_alloc&) {  // the path's string
        return ZV_ERROR_OUT_OF_MEMORY;
    }
}

void zv_set_worker_threads(int n) { zirvane::SetWorkerThreads(n); }

}  // extern "C"
