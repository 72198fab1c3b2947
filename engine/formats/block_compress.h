// Block compression of one image into 4 x 4 blocks, the rows of blocks top
// first, as DDS files and graphics cards hold them. The encoder is stb_dxt
// (Debian's libstb-dev) in its high-quality mode, built into the engine so the
// engine's own floating-point rules decide its bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/formats/mipmaps.h"

namespace zirvane {

enum class BlockFormat {
    Bc1,  // R, G, B in 8 bytes a block
    Bc3,  // R, G, B as BC1 and A as BC4: 16 bytes
    Bc4,  // R alone: 8 bytes
    Bc5,  // R and G, each as BC4: 16 bytes
};

int BlockBytes(BlockFormat format);

// Images smaller than a block (2 x 2, 1 x 1) fill their one block by
// repeating themselves, as wrapping would.
std::vector<std::uint8_t> CompressBlocks(const RgbaImage& image, BlockFormat format);

}  // namespace zirvane
