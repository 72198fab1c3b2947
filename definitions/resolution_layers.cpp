// definitions/resolution_layers.cpp — emboss and difference emboss at side N,
// and every operation that works pixel by pixel.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "definitions/resolution.h"
#include "engine/core/guards.h"

namespace zirvane {

void EmbossAt(LayersAt& t, int layer)
{
    const int n = t.side, s = t.scale;
    const std::vector<std::uint32_t> in = CopyOfLayer(t, layer);
    std::uint32_t* out = t.pixels(layer);
    // A one-pixel stencil would see almost no difference at N and go flat
    // grey; at +-s pixels it spans the two texels the 256 stencil spans.
    auto at = [&](int x, int y, int shift) {
        return int((in[std::size_t((y + n) % n) * n + std::size_t((x + n) % n)] >> shift) & 255);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            std::uint32_t pixel = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                int sum = 0;
                for (int dy = -s; dy <= s; dy += s)
                    sum += at(x + s, y + dy, shift) - at(x - s, y + dy, shift);
                pixel |= std::uint32_t(std::clamp(sum + 128, 0, 255)) << shift;
            }
            out[std::size_t(y) * n + x] = pixel;
        }
}

void DifferenceEmbossAt(LayersAt& t, int layer, int a)
{
    const int n = t.side, s = t.scale;
    const std::vector<std::uint32_t> in = CopyOfLayer(t, layer);
    std::uint32_t* out = t.pixels(layer);
    // At 256 the partner of pixel i is pixel i + 257a of the layer read as one
    // run of words: a step past the right edge goes on in the next row. At N
    // the step is a s columns and a s rows, and past the right edge one texel,
    // s rows, further down.
    const int step = a * s;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int column = x + step;
            const int row = y + step + (column >= n ? s : 0);
            const std::uint32_t p = in[std::size_t(y) * n + x];
            const std::uint32_t q = in[std::size_t(row % n) * n + std::size_t(column % n)];
            std::uint32_t pixel = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int difference = int((q >> shift) & 255) - int((p >> shift) & 255);
                pixel |= std::uint32_t(std::max(difference, 0)) << shift;
            }
            out[std::size_t(y) * n + x] = pixel;
        }
}

void PerPixelAt(LayersAt& t, const std::function<void(Engine&)>& operation)
{
    Engine chunk;
    const RecordingGuard recordingOff(chunk, false);
    const DrawingOff drawingOff(chunk);
    const std::size_t chunks = t.count() / kPixels;
    for (std::size_t c = 0; c < chunks; ++c) {
        for (int layer = 0; layer < kLayerCount; ++layer)
            std::copy_n(t.pixels(layer) + c * kPixels, kPixels, chunk.pixels(layer).begin());
        operation(chunk);
        for (int layer = 0; layer < kLayerCount; ++layer)
            std::copy_n(chunk.pixels(layer).begin(), kPixels, t.pixels(layer) + c * kPixels);
    }
}

}  // namespace zirvane
