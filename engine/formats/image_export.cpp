#include "engine/formats/image_export.h"

#include <cassert>

#include "engine/formats/targa.h"

namespace zirvane {
namespace {

bool HoldsAlpha(DdsEncoding encoding) { return encoding == DdsEncoding::Bc3 || encoding == DdsEncoding::Rgba8; }

// The packing without alpha as the pixels the RGB writers take: a layer's
// own colours come out as the layer's words.
std::vector<std::uint32_t> RgbPixels(const RgbaImage& image)
{
    std::vector<std::uint32_t> pixels(std::size_t(image.side) * image.side);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint32_t(image.bytes[4 * i]) << 16 | std::uint32_t(image.bytes[4 * i + 1]) << 8 |
                    image.bytes[4 * i + 2];
    return pixels;
}

}  // namespace

ChannelPacking LayerColours(int layer, std::optional<LayerChannel> alpha)
{
    return {{layer, PixelChannel::Red}, {layer, PixelChannel::Green}, {layer, PixelChannel::Blue}, alpha};
}

DdsEncoding DefaultDdsEncoding(const ImageExport& image)
{
    if (image.grey)
        return DdsEncoding::Bc4;
    return image.packing.alpha ? DdsEncoding::Bc3 : DdsEncoding::Bc1;
}

ExportProblem CheckImageExport(const ImageExport& image)
{
    const bool dds = image.format == OutputFormat::Dds;
    if (!dds && image.dds)
        return ExportProblem::EncodingOutsideDds;
    if (!dds && image.srgb)
        return ExportProblem::SrgbOutsideDds;
    const DdsEncoding encoding = image.dds.value_or(DefaultDdsEncoding(image));
    if (image.grey) {
        if (image.packing.alpha)
            return ExportProblem::GreyWithAlpha;
        if (image.format == OutputFormat::Targa)
            return ExportProblem::GreyAsTarga;
        if (dds && encoding != DdsEncoding::Bc4)
            return ExportProblem::GreyOutsideBc4;
    }
    if (dds && image.packing.alpha && !HoldsAlpha(encoding))
        return ExportProblem::AlphaWithoutRoom;
    if (image.srgb && !HasSrgbForm(encoding))
        return ExportProblem::SrgbWithoutForm;
    return ExportProblem::None;
}

const char* ExportProblemText(ExportProblem problem)
{
    switch (problem) {
    case ExportProblem::None: break;
    case ExportProblem::EncodingOutsideDds: return "A DDS encoding is only for DDS files.";
    case ExportProblem::SrgbOutsideDds: return "Only DDS files are marked sRGB.";
    case ExportProblem::GreyWithAlpha: return "A single channel has no alpha beside it.";
    case ExportProblem::GreyAsTarga: return "A single channel is written as a grey PNG or a BC4 DDS, not as Targa.";
    case ExportProblem::GreyOutsideBc4: return "A single channel in a DDS file is BC4.";
    case ExportProblem::AlphaWithoutRoom: return "BC1, BC4 and BC5 hold no alpha: choose BC3 or RGBA8, or no alpha.";
    case ExportProblem::SrgbWithoutForm: return "BC4 and BC5 hold no colour and have no sRGB form.";
    }
    return "";
}

std::vector<std::uint8_t> ImageExportBytes(const LayerViews& layers, const ImageExport& image)
{
    if (CheckImageExport(image) != ExportProblem::None)
        return {};
    const ChannelPacking& packing = image.packing;
    [[maybe_unused]] const auto isLayer = [](const LayerChannel& source) {
        return source.layer >= 0 && source.layer < kLayerCount;
    };
    assert(isLayer(packing.red) && isLayer(packing.green) && isLayer(packing.blue) &&
           (!packing.alpha || isLayer(*packing.alpha)));
    if (image.grey && image.format == OutputFormat::Png) {
        const LayerView pixels = layers[std::size_t(packing.red.layer)];
        const std::vector<std::uint8_t> grey = ChannelBytes(pixels, packing.red.channel);
        return PngGreyBytes(grey.data(), pixels.side, pixels.side, image.png);
    }
    const RgbaImage packed = PackChannels(layers, packing);
    switch (image.format) {
    case OutputFormat::Targa: return TargaBytes(packed, packing.alpha.has_value());
    case OutputFormat::Png:
        if (packing.alpha)
            return PngRgbaBytes(packed.bytes.data(), packed.side, packed.side, image.png);
        return PngBytes(RgbPixels(packed).data(), packed.side, packed.side, image.png);
    case OutputFormat::Dds: break;
    }
    return DdsBytes(packed, image.dds.value_or(DefaultDdsEncoding(image)), image.srgb);
}

std::vector<std::uint8_t> ImageExportBytes(const std::array<const Layer*, kLayerCount>& layers,
                                           const ImageExport& image)
{
    return ImageExportBytes(ViewsOf(layers), image);
}

std::vector<std::uint8_t> ImageExportBytes(const Engine& e, const ImageExport& image)
{
    return ImageExportBytes(ViewsOf(e), image);
}

ImageExport InFormat(ImageExport image, OutputFormat format)
{
    image.format = format;
    if (format != OutputFormat::Dds) {
        image.dds.reset();
        image.srgb = false;
    }
    return image;
}

FileReport ExportImage(const Engine& e, ImageExport image, const std::string& path)
{
    return ExportImage(ViewsOf(e), std::move(image), path);
}

FileReport ExportImage(const LayerViews& layers, ImageExport image, const std::string& path)
{
    const std::optional<OutputFormat> format = OutputFormatForPath(path);
    if (!format)
        return FileReport::Problem(UnknownOutputExtension(path), kFileError);
    image = InFormat(std::move(image), *format);
    if (const ExportProblem problem = CheckImageExport(image); problem != ExportProblem::None)
        return FileReport::Problem(ExportProblemText(problem), kFileError);
    const std::vector<std::uint8_t> bytes = ImageExportBytes(layers, image);
    if (bytes.empty())
        return FileReport::Problem(kCreationFailed, kFileError);
    return WriteFileAtomically(path, bytes);
}

}  // namespace zirvane
