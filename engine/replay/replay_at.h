// A texture file's records replayed at a side N of 256 to 4096: the same
// texture with finer pixels (engine/core/layers_at.h). Exports render at N;
// the window, its undo and its previews stay at 256.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/layers_at.h"
#include "engine/replay/dispatch.h"

namespace zirvane {

// The layers a texture file's bytes make at `side`: the counted records walked
// as a load walks them, those a load skips skipped. At 256 the ordinary
// replay's layers, bit for bit. Nothing when the bytes are no texture a load
// takes or the side is no render side (IsRenderSide). Every operation runs at
// every render side: one that reads other pixels than the one it writes, or
// whose lattices and distances are in texels, runs its row's runAt.
std::optional<LayersAt> ReplayTextureAt(std::span<const std::uint8_t> file, int side);

// Runs one record that replay would run (RunnableRow) on the layers: its
// row's runAt, or, for a row that works pixel by pixel, its 256 run on
// `chunks`, whose four layers are pointed at each 65,536-pixel chunk of the
// layers in turn.
void RunRowAt(LayersAt& layers, Engine& chunks, const OperationRow& row, const FilterRecord& record,
                 const std::uint8_t* picture);

}  // namespace zirvane
