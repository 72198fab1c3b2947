// The reference renderer: a texture file's records run through the
// definitions at side N (definitions/resolution.h). Slow, plain, and what a
// render at N is; the tests and the measuring tool compare with it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "definitions/resolution.h"
#include "engine/core/engine.h"

namespace zirvane {

// Runs one record at the layers' side: its operation's definition at N, or,
// for an operation that works pixel by pixel, its dispatch row on each chunk
// of 65,536 pixels. The record is one replay would run (RunnableRow).
void RunRecordAt(LayersAt& t, const FilterRecord& record, const std::uint8_t* picture);

// Whether an opcode's operation has a definition of its own at N (false: it
// runs pixel by pixel as at 256).
bool HasSpatialDefinition(Opcode opcode);
// Whether the opcode has a row in the renderer at all (every dispatch row must).
bool RendersAt(Opcode opcode);

// The layers a texture file's bytes make at `side`, as a load replays them:
// the counted records in order, those replay skips skipped. Nothing when the
// bytes are no texture a load takes.
std::optional<LayersAt> RenderTextureAt(std::span<const std::uint8_t> file, int side);

}  // namespace zirvane
