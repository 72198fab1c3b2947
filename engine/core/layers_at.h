// The four layers of a texture rendered at side N = 256 s (s a power of two,
// 1 to 16): what a render at N works on and gives back. Row-major, pixel
// (X, Y) at Y * N + X, each word 0x00RRGGBB, like a 256 layer; each layer
// starts on a cache line so the wide loops' loads and stores never straddle
// two lines, and from 512 up on large pages (engine/core/large_pages.h). A
// 4096 layer is 64 MiB, so the layers are held once and copied only when
// asked.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/large_pages.h"

namespace zirvane {

// The sides a texture renders at.
inline constexpr std::array<int, 5> kRenderSides = {256, 512, 1024, 2048, 4096};
inline constexpr bool IsRenderSide(int side)
{
    return std::find(kRenderSides.begin(), kRenderSides.end(), side) != kRenderSides.end();
}

class LayersAt {
public:
    // Black layers at `side`, one of kRenderSides (anything else is a caller's
    // fault: the replay and the command line refuse other sides first).
    explicit LayersAt(int side) : side(side), scale(side / kSide)
    {
        for (auto& layer : layers_) {
            layer.emplace(count());
            std::fill_n(layer->data(), count(), 0u);
        }
    }
    LayersAt(const LayersAt& other) : LayersAt(other.side)
    {
        for (int layer = 0; layer < kLayerCount; ++layer)
            std::copy_n(other.pixels(layer), count(), pixels(layer));
    }
    LayersAt& operator=(const LayersAt& other)
    {
        if (this != &other)
            *this = LayersAt(other);
        return *this;
    }
    LayersAt(LayersAt&&) noexcept = default;
    LayersAt& operator=(LayersAt&&) noexcept = default;

    int side;   // N
    int scale;  // s = N / 256

    // Pixels in one layer: N * N.
    std::size_t count() const { return std::size_t(side) * std::size_t(side); }

    std::uint32_t* pixels(int layer) { return layers_[std::size_t(layer)]->data(); }
    const std::uint32_t* pixels(int layer) const { return layers_[std::size_t(layer)]->data(); }

private:
    std::array<std::optional<LargePagePixels>, kLayerCount> layers_;
};

}  // namespace zirvane
