// Human-readable listings of texture files: one line per record.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/engine.h"
#include "engine/texture_file.h"

namespace zirvane {

// One record as "name param=value ...": channels as R/G/B, seeds as one
// number, colours as #RRGGBB, a picture's set-bit count as bits=N. A record
// replay would skip is shown as "skipped opcode=N bytes=...".
std::string DescribeRecord(const FilterRecord& record, const std::uint8_t* picture);

// Lines "index opcode description" for every counted record of a texture
// file's bytes; the same refusal as loading for a file that is no texture.
FileReport DumpTexture(std::span<const std::uint8_t> file, std::string& listing);

}  // namespace zirvane
