// The library's Texture: an engine of its own for each load at 256, or the
// replay at a larger side, whose four layers are copied out once the replay
// is done, and the outputs, whose every argument is checked here because the
// engine's writers only assert theirs.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/layers_at.h"
#include "engine/formats/channel_pack.h"
#include "engine/formats/dds.h"
#include "engine/formats/image_export.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/normal_map.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "engine/formats/texture_file.h"
#include "engine/library/error_codes.h"
#include "engine/replay/replay_at.h"
#include "zirvane/zirvane.h"

namespace zirvane {

static_assert(Texture::kPixelsPerLayer == kPixels && Texture::kLayers == kLayerCount);
static_assert(Texture::kWidth == kSide && Texture::kHeight == kSide);

namespace {

// What a load that ran out of memory says: short enough to live in the
// string's own bytes, so making it allocates nothing.
constexpr const char* kOutOfMemory = "Out of memory";

bool IsLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// How every PNG the library makes is compressed (SetPngCompression).
std::atomic<PngCompression> gPngCompression{PngCompression::Fast};

PngSettings LibraryPng()
{
    return gPngCompression.load(std::memory_order_relaxed) == PngCompression::Best ? PngSettings::Best()
                                                                                    : PngSettings::Fast();
}

// The engine's forms of the public settings; nothing for a value out of range
// (a C caller or a cast can pass any number for an enumeration).
std::optional<PixelChannel> EngineChannel(Channel channel)
{
    switch (channel) {
    case Channel::Red: return PixelChannel::Red;
    case Channel::Green: return PixelChannel::Green;
    case Channel::Blue: return PixelChannel::Blue;
    case Channel::Luma: return PixelChannel::Luma;
    }
    return std::nullopt;
}

std::optional<LayerChannel> EngineSource(const ChannelSource& source)
{
    const auto channel = EngineChannel(source.channel);
    if (!channel || !IsLayer(source.layer))
        return std::nullopt;
    return LayerChannel{source.layer, *channel};
}

std::optional<ChannelPacking> EnginePacking(const PackSpec& request)
{
    const auto red = EngineSource(request.red), green = EngineSource(request.green), blue = EngineSource(request.blue);
    if (!red || !green || !blue)
        return std::nullopt;
    ChannelPacking packing{*red, *green, *blue, std::nullopt};
    if (request.alpha && !(packing.alpha = EngineSource(*request.alpha)))
        return std::nullopt;
    return packing;
}

std::optional<DdsEncoding> EngineEncoding(DdsFormat format)
{
    switch (format) {
    case DdsFormat::Bc1: return DdsEncoding::Bc1;
    case DdsFormat::Bc3: return DdsEncoding::Bc3;
    case DdsFormat::Bc4: return DdsEncoding::Bc4;
    case DdsFormat::Bc5: return DdsEncoding::Bc5;
    case DdsFormat::Rgba8: return DdsEncoding::Rgba8;
    }
    return std::nullopt;
}

bool IsNormalMapFormat(NormalMapFormat format)
{
    return format == NormalMapFormat::Png8 || format == NormalMapFormat::Png16 || format == NormalMapFormat::Bc5;
}

using Layers = LayerViews;

// What a texture asked for at another side says.
std::string NoSuchSide(int side)
{
    return "A texture's side is 256, 512, 1024, 2048 or 4096 pixels, not " + std::to_string(side) + ".";
}

// An export the engine can write, or BadArgument; the PNG writers give no
// bytes when the encoder fails.
ErrorCode Exported(const Layers& layers, const ImageExport& image, std::vector<std::uint8_t>& bytes)
{
    if (CheckImageExport(image) != ExportProblem::None)
        return ErrorCode::BadArgument;
    bytes = ImageExportBytes(layers, image);
    return bytes.empty() ? ErrorCode::WriteFailed : ErrorCode::None;
}

// The PNG writers give no bytes when the encoder fails.
ErrorCode Encoded(std::vector<std::uint8_t> made, std::vector<std::uint8_t>& bytes)
{
    bytes = std::move(made);
    return bytes.empty() ? ErrorCode::WriteFailed : ErrorCode::None;
}

}  // namespace

Texture::Texture() : error_("No texture file was loaded."), errorCode_(ErrorCode::NotATexture) {}

Texture::Texture(std::vector<LayerPixels> layers, std::string error, ErrorCode code) noexcept
    : layers_(std::move(layers)), error_(std::move(error)), errorCode_(code)
{
}

template <class Load>
Texture Texture::Loaded(const Load& load) noexcept
{
    static_assert(std::is_same_v<LayerPixels, Layer>);
    try {
        const auto engine = std::make_unique<Engine>();
        const FileReport report = load(*engine);
        if (!report.ok)
            return Texture({}, report.text, LoadErrorCode(report));
        std::vector<LayerPixels> layers(kLayerCount);
        for (int layer = 0; layer < kLayerCount; ++layer)
            layers[layer] = engine->pixels(layer);
        return Texture(std::move(layers), {}, ErrorCode::None);
    } catch (const std::bad_alloc&) {
        return Texture({}, kOutOfMemory, ErrorCode::OutOfMemory);
    }
}

Texture Texture::Refused(std::string error, ErrorCode code) noexcept
{
    return Texture({}, std::move(error), code);
}

// Above 256 the file is checked as a load checks it, so it is refused with
// the load's own message, and then replayed at the side.
Texture Texture::LoadedAt(const std::uint8_t* data, std::size_t size, int side) noexcept
{
    try {
        const std::span<const std::uint8_t> file(data, size);
        if (const FileReport check = CheckTextureBytes(file); !check.ok)
            return Refused(check.text, LoadErrorCode(check));
        if (ReadTextureHeader(file)->count == 0) {
            const FileReport empty = FileReport::Problem(kNoFilters, kError);
            return Refused(empty.text, LoadErrorCode(empty));
        }
        std::optional<LayersAt> rendered = ReplayTextureAt(file, side);
        if (!rendered)  // every reason was ruled out above
            return Refused(kNotPxw, ErrorCode::NotATexture);
        const std::size_t blocks = rendered->count() / std::size_t(kPixels);
        std::vector<LayerPixels> layers(blocks * kLayerCount);
        for (int layer = 0; layer < kLayerCount; ++layer)
            std::copy_n(rendered->pixels(layer), rendered->count(), layers[std::size_t(layer) * blocks].data());
        return Texture(std::move(layers), {}, ErrorCode::None);
    } catch (const std::bad_alloc&) {
        return Refused(kOutOfMemory, ErrorCode::OutOfMemory);
    }
}

Texture Texture::FromBytes(const std::uint8_t* data, std::size_t size) noexcept
{
    if (!data && size > 0) {
        Texture refused = Loaded([](Engine&) { return FileReport::Problem(kNotPxw, kFileError); });
        if (refused.errorCode_ == ErrorCode::NotATexture)
            refused.errorCode_ = ErrorCode::BadArgument;
        return refused;
    }
    return Loaded([&](Engine& e) { return LoadTextureBytes(e, {data, size}); });
}

Texture Texture::FromBytes(const std::uint8_t* data, std::size_t size, int side) noexcept
{
    if (!IsRenderSide(side)) {
        try {
            return Refused(NoSuchSide(side), ErrorCode::BadArgument);
        } catch (const std::bad_alloc&) {
            return Refused(kOutOfMemory, ErrorCode::OutOfMemory);
        }
    }
    if (side == kSide || (!data && size > 0))
        return FromBytes(data, size);
    return LoadedAt(data, size, side);
}

Texture Texture::FromFile(const std::string& path) noexcept
{
    return Loaded([&](Engine& e) { return LoadTextureFile(e, path); });
}

Texture Texture::FromFile(const std::string& path, int side) noexcept
{
    if (side == kSide)
        return FromFile(path);
    try {
        if (!IsRenderSide(side))
            return Refused(NoSuchSide(side), ErrorCode::BadArgument);
        std::vector<std::uint8_t> bytes;
        if (const FileReport read = ReadTextureFile(path, bytes); !read.ok)
            return Refused(read.text, LoadErrorCode(read));
        return LoadedAt(bytes.data(), bytes.size(), side);
    } catch (const std::bad_alloc&) {
        return Refused(kOutOfMemory, ErrorCode::OutOfMemory);
    }
}

std::size_t Texture::blocksPerLayer() const noexcept { return layers_.size() / kLayerCount; }

int Texture::side() const noexcept
{
    int side = 0;
    while (ok() && std::size_t(side / kSide) * std::size_t(side / kSide) < blocksPerLayer())
        side += side == 0 ? kSide : side;
    return side;
}

const std::uint32_t* Texture::layer(int index) const noexcept
{
    if (!ok() || !IsLayer(index))
        return nullptr;
    return layers_[std::size_t(index) * blocksPerLayer()].data();
}

template <class Make>
std::vector<std::uint8_t> Texture::output(ErrorCode* error, Make make) const noexcept
{
    std::vector<std::uint8_t> bytes;
    ErrorCode code = ErrorCode::BadArgument;
    try {
        if (ok())
            code = make(Layers{LayerView(layer(0), side()), LayerView(layer(1), side()), LayerView(layer(2), side()),
                               LayerView(layer(3), side())},
                        bytes);
    } catch (const std::bad_alloc&) {
        code = ErrorCode::OutOfMemory;
    }
    if (code != ErrorCode::None)
        std::vector<std::uint8_t>().swap(bytes);
    if (error)
        *error = code;
    return bytes;
}

std::vector<std::uint8_t> Texture::rgba8(int layer, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        if (!IsLayer(layer))
            return ErrorCode::BadArgument;
        bytes = RgbaOfLayer(layers[std::size_t(layer)]).bytes;
        return ErrorCode::None;
    });
}

std::vector<std::uint8_t> Texture::targa(int layer, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        if (!IsLayer(layer))
            return ErrorCode::BadArgument;
        bytes = TargaBytes(layers[std::size_t(layer)]);
        return ErrorCode::None;
    });
}

std::vector<std::uint8_t> Texture::png(int layer, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        return IsLayer(layer) ? Encoded(PngBytes(layers[std::size_t(layer)], LibraryPng()), bytes) : ErrorCode::BadArgument;
    });
}

std::vector<std::uint8_t> Texture::png(int layer, Channel grey, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        const auto channel = EngineChannel(grey);
        if (!IsLayer(layer) || !channel)
            return ErrorCode::BadArgument;
        ImageExport image{.packing = LayerColours(layer), .grey = true, .format = OutputFormat::Png, .png = LibraryPng()};
        image.packing.red.channel = *channel;
        return Exported(layers, image, bytes);
    });
}

std::vector<std::uint8_t> Texture::dds(int layer, const DdsOptions& options, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        const auto encoding = EngineEncoding(options.format);
        const auto channel = EngineChannel(options.channel);
        if (!IsLayer(layer) || !encoding || !channel)
            return ErrorCode::BadArgument;
        // BC4 holds the one channel asked for, BC5 the layer's red and green.
        const bool grey = *encoding == DdsEncoding::Bc4;
        ImageExport image{.packing = LayerColours(layer), .grey = grey, .format = OutputFormat::Dds, .dds = *encoding,
                          .srgb = options.srgb};
        if (grey)
            image.packing.red.channel = *channel;
        if (options.alpha && !(image.packing.alpha = EngineSource(*options.alpha)))
            return ErrorCode::BadArgument;
        return Exported(layers, image, bytes);
    });
}

std::vector<std::uint8_t> Texture::normalMap(int layer, const NormalMapOptions& options, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        const auto height = EngineChannel(options.height);
        if (!IsLayer(layer) || !height || !IsNormalMapFormat(options.format) || !std::isfinite(options.strength) ||
            options.strength < 0 || options.strength > kStrongestNormalMap)
            return ErrorCode::BadArgument;
        const NormalMapSettings settings{*height, options.strength, options.directX};
        const LayerView pixels = layers[std::size_t(layer)];
        const bool sixteen = options.format == NormalMapFormat::Png16;
        const OutputFormat format = options.format == NormalMapFormat::Bc5 ? OutputFormat::Dds : OutputFormat::Png;
        return Encoded(NormalMapBytes(pixels, settings, format, sixteen ? NormalMapDepth::Sixteen : NormalMapDepth::Eight,
                                      LibraryPng()),
                       bytes);
    });
}

std::vector<std::uint8_t> Texture::pack(const PackSpec& request, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        const auto packing = EnginePacking(request);
        if (!packing)
            return ErrorCode::BadArgument;
        bytes = PackChannels(layers, *packing).bytes;
        return ErrorCode::None;
    });
}

std::vector<std::uint8_t> Texture::png(const PackSpec& request, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        const auto packing = EnginePacking(request);
        if (!packing)
            return ErrorCode::BadArgument;
        return Exported(layers, {.packing = *packing, .format = OutputFormat::Png, .png = LibraryPng()}, bytes);
    });
}

std::vector<std::uint8_t> Texture::targa(const PackSpec& request, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        const auto packing = EnginePacking(request);
        if (!packing)
            return ErrorCode::BadArgument;
        return Exported(layers, {.packing = *packing, .format = OutputFormat::Targa}, bytes);
    });
}

std::vector<std::uint8_t> Texture::dds(const PackSpec& request, DdsFormat format, bool srgb, ErrorCode* error) const noexcept
{
    return output(error, [&](const Layers& layers, std::vector<std::uint8_t>& bytes) {
        const auto packing = EnginePacking(request);
        const auto encoding = EngineEncoding(format);
        if (!packing || !encoding)
            return ErrorCode::BadArgument;
        return Exported(layers, {.packing = *packing, .format = OutputFormat::Dds, .dds = *encoding, .srgb = srgb}, bytes);
    });
}

std::optional<ChannelSource> ChannelSource::Parse(std::string_view text) noexcept
{
    static constexpr Channel kChannels[] = {Channel::Red, Channel::Green, Channel::Blue, Channel::Luma};
    static_assert(int(PixelChannel::Red) == 0 && int(PixelChannel::Luma) == 3);
    try {
        const auto source = zirvane::ParseChannelSource(text);
        if (!source)
            return std::nullopt;
        return ChannelSource{source->layer, kChannels[int(source->channel)]};
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

ErrorCode SaveFile(const std::string& path, const std::uint8_t* data, std::size_t size) noexcept
{
    if (!data && size > 0)
        return ErrorCode::BadArgument;
    try {
        return SaveErrorCode(WriteFileAtomically(path, {data, size}));
    } catch (const std::bad_alloc&) {
        return ErrorCode::OutOfMemory;
    }
}

void SetPngCompression(PngCompression compression) noexcept
{
    // A value out of range (a cast can pass any number) keeps the default.
    gPngCompression = compression == PngCompression::Best ? PngCompression::Best : PngCompression::Fast;
}

}  // namespace zirvane
