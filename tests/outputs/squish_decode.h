// Reading the block formats back with libsquish, an encoder and decoder apart
// from the one that writes them, and measuring what they lost.
#pragma once

#include <squish.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/formats/dds.h"
#include "engine/formats/mipmaps.h"

namespace zirvane::outputs {

// Bytes a level of `side` takes: 4 x 4 blocks of blockBytes, or 4 a pixel.
inline std::size_t LevelBytes(int side, int blockBytes)
{
    const std::size_t blocks = std::max(side / 4, 1);
    return blockBytes ? blocks * blocks * blockBytes : std::size_t(side) * side * 4;
}

// Peak signal to noise over the channels [first, first + count) of every pixel.
inline double Psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int first, int count)
{
    double squares = 0;
    std::size_t samples = 0;
    for (std::size_t p = 0; p < a.size(); p += 4)
        for (int c = first; c < first + count; ++c, ++samples) {
            const double d = double(a[p + c]) - double(b[p + c]);
            squares += d * d;
        }
    return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * double(samples) / squares);
}

// libsquish decodes BC1 and BC3 blocks; its BC4 and BC5 modes decode them
// as BC1 colour, so each BC4 block (one of BC5's two) goes through the alpha
// half of a BC3 block, which has the same layout.
inline void Decode(const std::uint8_t* blocks, int side, DdsEncoding format, std::vector<std::uint8_t>& rgba)
{
    const int perRow = std::max(side / 4, 1);
    std::uint8_t pixels[16 * 4], block[16] = {};
    for (int by = 0; by < perRow; ++by)
        for (int bx = 0; bx < perRow; ++bx) {
            const auto put = [&](int from, int to) {
                for (int p = 0; p < 16; ++p)
                    if (bx * 4 + p % 4 < side && by * 4 + p / 4 < side)
                        rgba[((std::size_t(by) * 4 + p / 4) * side + bx * 4 + p % 4) * 4 + to] = pixels[p * 4 + from];
            };
            switch (format) {
            case DdsEncoding::Bc1:
            case DdsEncoding::Bc3:
                squish::Decompress(pixels, blocks, format == DdsEncoding::Bc1 ? squish::kDxt1 : squish::kDxt5);
                for (int c = 0; c < 4; ++c)
                    put(c, c);
                blocks += format == DdsEncoding::Bc1 ? 8 : 16;
                break;
            case DdsEncoding::Bc4:
            case DdsEncoding::Bc5:
                for (int c = 0; c < (format == DdsEncoding::Bc4 ? 1 : 2); ++c, blocks += 8) {
                    std::copy_n(blocks, 8, block);
                    squish::Decompress(pixels, block, squish::kDxt5);
                    put(3, c);
                }
                break;
            case DdsEncoding::Rgba8: break;
            }
        }
}

// The yardstick where a bound is out of any encoder's reach: libsquish's best
// (slowest) encoder on the same blocks, filled by wrapping as the export does,
// each BC4 block made as a BC3 alpha block.
inline std::vector<std::uint8_t> SquishBlocks(const RgbaImage& level, DdsEncoding format)
{
    const int side = level.side, perRow = std::max(side / 4, 1);
    std::vector<std::uint8_t> out;
    std::uint8_t pixels[16 * 4], block[16];
    for (int by = 0; by < perRow; ++by)
        for (int bx = 0; bx < perRow; ++bx) {
            for (int p = 0; p < 16; ++p) {
                const int x = (bx * 4 + p % 4) & (side - 1), y = (by * 4 + p / 4) & (side - 1);
                std::copy_n(&level.bytes[(std::size_t(y) * side + x) * 4], 4, &pixels[p * 4]);
            }
            if (format == DdsEncoding::Bc1 || format == DdsEncoding::Bc3) {
                const int flags = (format == DdsEncoding::Bc1 ? squish::kDxt1 : squish::kDxt5) |
                                  squish::kColourIterativeClusterFit;
                squish::Compress(pixels, block, flags);
                out.insert(out.end(), block, block + (format == DdsEncoding::Bc1 ? 8 : 16));
                continue;
            }
            for (int c = 0; c < (format == DdsEncoding::Bc4 ? 1 : 2); ++c) {
                std::uint8_t alpha[16 * 4];
                for (int p = 0; p < 16; ++p)
                    alpha[p * 4] = alpha[p * 4 + 1] = alpha[p * 4 + 2] = 0, alpha[p * 4 + 3] = pixels[p * 4 + c];
                squish::Compress(alpha, block, squish::kDxt5);
                out.insert(out.end(), block, block + 8);
            }
        }
    return out;
}

}  // namespace zirvane::outputs
