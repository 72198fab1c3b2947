#include "engine/formats/layer_image.h"

#include "engine/formats/dds.h"
#include "engine/formats/mipmaps.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"

namespace zirvane {

std::vector<std::uint8_t> LayerImageBytes(LayerView pixels, OutputFormat format, const PngSettings& png)
{
    switch (format) {
    case OutputFormat::Targa: return TargaBytes(pixels);
    case OutputFormat::Png: return PngBytes(pixels, png);
    case OutputFormat::Dds: return DdsBytes(RgbaOfLayer(pixels), DdsEncoding::Bc1, false);
    }
    return {};
}

FileReport ExportLayer(const Engine& e, int layer, const std::string& path, const PngSettings& png)
{
    return ExportLayer(e.pixels(layer), path, png);
}

FileReport ExportLayer(LayerView pixels, const std::string& path, const PngSettings& png)
{
    const std::optional<OutputFormat> format = OutputFormatForPath(path);
    if (!format)
        return FileReport::Problem(UnknownOutputExtension(path), kFileError);
    const std::vector<std::uint8_t> bytes = LayerImageBytes(pixels, *format, png);
    if (bytes.empty())
        return FileReport::Problem(kCreationFailed, kFileError);
    return WriteFileAtomically(path, bytes);
}

}  // namespace zirvane
