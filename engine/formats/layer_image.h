// A layer as an image file in the format an output's name asks for, one
// function for the command line and the window alike: the extension decides
// (output_format.h), never a dialog's filter or a default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/file_io.h"
#include "engine/formats/layer_view.h"
#include "engine/formats/output_format.h"
#include "engine/formats/png.h"

namespace zirvane {

// The file's bytes: the 24-bit Targa, the 8-bit RGB PNG (compressed as `png`
// says), or a DDS of BC1 blocks with every mip level, filtered on the stored
// values. Empty when the image cannot be made.
std::vector<std::uint8_t> LayerImageBytes(LayerView pixels, OutputFormat format,
                                          const PngSettings& png = PngSettings::Fast());

// Writes layer `layer` (0-3) in the format the path's extension names; an
// unknown extension is refused with the list of formats, and nothing is
// written. Changes no layer and records nothing.
FileReport ExportLayer(LayerView pixels, const std::string& path, const PngSettings& png = PngSettings::Fast());
FileReport ExportLayer(const Engine& e, int layer, const std::string& path,
                       const PngSettings& png = PngSettings::Fast());

}  // namespace zirvane
