// One image export as the command line, the window and the library ask for it:
// which channels of the layers the image holds, and the file it is written as.
// Every export of a layer's colours, one of its channels or a packing of
// several layers' channels is one of these, so the rules of what goes with
// what, and the bytes, live here once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/channel_pack.h"
#include "engine/formats/dds.h"
#include "engine/formats/file_io.h"
#include "engine/formats/output_format.h"
#include "engine/formats/png.h"

namespace zirvane {

struct ImageExport {
    // Red, green, blue and (optionally) alpha.
    ChannelPacking packing;
    // The packing's red alone, as one channel: an 8-bit grey PNG or a BC4 DDS.
    bool grey = false;
    OutputFormat format = OutputFormat::Png;
    // DDS only: the encoding (none: DefaultDdsEncoding) and the sRGB mark.
    std::optional<DdsEncoding> dds = std::nullopt;
    bool srgb = false;
    // PNG only: how it is compressed, which never changes a pixel.
    PngSettings png = PngSettings::Fast();
};

// A layer's own colours, with alpha from `alpha` (none: 255).
ChannelPacking LayerColours(int layer, std::optional<LayerChannel> alpha = std::nullopt);

// The encoding of a DDS export that names none: BC4 for one channel, BC3 when
// there is an alpha source, else BC1.
DdsEncoding DefaultDdsEncoding(const ImageExport& image);

// What makes an export impossible, checked in this order.
enum class ExportProblem {
    None,
    EncodingOutsideDds,  // a DDS encoding named for a Targa or PNG file
    SrgbOutsideDds,      // the sRGB mark asked of a Targa or PNG file
    GreyWithAlpha,       // one channel has no alpha beside it
    GreyAsTarga,         // one channel is written as grey PNG or BC4 only
    GreyOutsideBc4,      // one channel in a DDS encoding other than BC4
    AlphaWithoutRoom,    // an alpha source for BC1, BC4 or BC5, which hold none
    SrgbWithoutForm,     // the sRGB mark asked of BC4 or BC5, which hold no colour
};
ExportProblem CheckImageExport(const ImageExport& image);
// A sentence for each problem, as the window shows it (the command line names
// its own flags instead); empty for None.
const char* ExportProblemText(ExportProblem problem);

// The file's bytes: Targa of 24 bits, or 32 with an alpha source; PNG in RGB,
// RGBA with an alpha source, or grey; DDS with every mip level. Empty when the
// export has a problem or the PNG cannot be made. `layers` are the four user layers.
std::vector<std::uint8_t> ImageExportBytes(const LayerViews& layers, const ImageExport& image);
std::vector<std::uint8_t> ImageExportBytes(const std::array<const Layer*, kLayerCount>& layers,
                                           const ImageExport& image);
std::vector<std::uint8_t> ImageExportBytes(const Engine& e, const ImageExport& image);

// The export as written in `format`: its DDS encoding and sRGB mark dropped
// unless that is DDS, so a choice made for DDS can be kept for another format.
ImageExport InFormat(ImageExport image, OutputFormat format);

// Writes the export in the format the path's extension names, whatever
// `image.format` says; the DDS encoding and sRGB mark count only when that is
// DDS. An unknown extension and an export with a problem are refused, and
// nothing is written. Changes no layer and records nothing.
FileReport ExportImage(const LayerViews& layers, ImageExport image, const std::string& path);
FileReport ExportImage(const Engine& e, ImageExport image, const std::string& path);

}  // namespace zirvane
