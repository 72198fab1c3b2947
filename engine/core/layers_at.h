// The four layers of a texture rendered at side N = 256 s (s a power of two,
// 1 to 16): what a render at N works on and gives back. Row-major, pixel
// (X, Y) at Y * N + X, each word 0x00RRGGBB, like a 256 layer; each layer
// starts on a cache line so the wide loops' loads and stores never straddle
// two lines. A 4096 layer is 64 MiB, so the layers are held once and copied
// only when asked.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "engine/core/engine.h"

namespace zirvane {

// The sides a texture renders at.
inline constexpr std::array<int, 5> kRenderSides = {256, 512, 1024, 2048, 4096};
inline constexpr bool IsRenderSide(int side)
{
    return std::find(kRenderSides.begin(), kRenderSides.end(), side) != kRenderSides.end();
}

class LayersAt {
public:
    static constexpr std::size_t kAlignment = Engine::kBufferAlignment;

    // Black layers at `side`, one of kRenderSides (anything else is a caller's
    // fault: the replay and the command line refuse other sides first).
    explicit LayersAt(int side) : side(side), scale(side / kSide)
    {
        for (auto& layer : layers_) {
            layer.reset(static_cast<std::uint32_t*>(
                ::operator new[](bytes(), std::align_val_t(kAlignment))));
            std::fill_n(layer.get(), count(), 0u);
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

    std::uint32_t* pixels(int layer) { return layers_[std::size_t(layer)].get(); }
    const std::uint32_t* pixels(int layer) const { return layers_[std::size_t(layer)].get(); }

private:
    std::size_t bytes() const { return count() * sizeof(std::uint32_t); }

    struct AlignedDelete {
        void operator()(std::uint32_t* p) const { ::operator delete[](p, std::align_val_t(kAlignment)); }
    };
    std::array<std::unique_ptr<std::uint32_t[], AlignedDelete>, kLayerCount> layers_;
};

}  // namespace zirvane
