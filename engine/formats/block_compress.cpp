#include "engine/formats/block_compress.h"

#include <algorithm>
#include <cstring>  // the encoder calls memcpy without including it

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb/stb_dxt.h>

namespace zirvane {

int BlockBytes(BlockFormat format) { return format == BlockFormat::Bc1 || format == BlockFormat::Bc4 ? 8 : 16; }

std::vector<std::uint8_t> CompressBlocks(const RgbaImage& image, BlockFormat format)
{
    const int side = image.side, blocksPerRow = std::max(side / 4, 1), size = BlockBytes(format);
    std::vector<std::uint8_t> out(std::size_t(blocksPerRow) * blocksPerRow * size);
    std::uint8_t* block = out.data();
    unsigned char rgba[16 * 4], channels[16 * 2];
    for (int by = 0; by < blocksPerRow; ++by)
        for (int bx = 0; bx < blocksPerRow; ++bx, block += size) {
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    const int x = (bx * 4 + i) & (side - 1), y = (by * 4 + j) & (side - 1);
                    std::copy_n(&image.bytes[(std::size_t(y) * side + x) * 4], 4, &rgba[(j * 4 + i) * 4]);
                }
            switch (format) {
            case BlockFormat::Bc1:
                // The encoder asks for a constant alpha when it keeps none.
                for (int p = 0; p < 16; ++p)
                    rgba[p * 4 + 3] = 255;
                stb_compress_dxt_block(block, rgba, 0, STB_DXT_HIGHQUAL);
                break;
            case BlockFormat::Bc3:
                stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
                break;
            case BlockFormat::Bc4:
                for (int p = 0; p < 16; ++p)
                    channels[p] = rgba[p * 4];
                stb_compress_bc4_block(block, channels);
                break;
            case BlockFormat::Bc5:
                for (int p = 0; p < 16; ++p) {
                    channels[p * 2] = rgba[p * 4];
                    channels[p * 2 + 1] = rgba[p * 4 + 1];
                }
                stb_compress_bc5_block(block, channels);
                break;
            }
        }
    return out;
}

}  // namespace zirvane
