// A texture file rendered at one of the render sides (256 to 4096) for export:
// the file checked and refused with the load's own messages, then its records
// replayed at the side. At 256 the layers a load leaves, bit for bit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/layers_at.h"
#include "engine/formats/file_io.h"

namespace zirvane {

// `side` must be a render side (IsRenderSide); callers refuse others first.
FileReport RenderTextureBytesAt(std::span<const std::uint8_t> file, int side, std::optional<LayersAt>& layers);
FileReport RenderTextureFileAt(const std::string& path, int side, std::optional<LayersAt>& layers);

// The sides as a sentence's end: "256, 512, 1024, 2048 or 4096".
std::string RenderSidesText();

}  // namespace zirvane
