// One layer's pixels at any side, as the image writers take them: a 256
// layer of an engine, or a layer of a render at side N (engine/core/layers_at.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/layers_at.h"

namespace zirvane {

struct LayerView {
    const std::uint32_t* pixels = nullptr;  // side x side words, row-major, row 0 at the top
    int side = kSide;

    LayerView(const std::uint32_t* pixels, int side) : pixels(pixels), side(side) {}
    // A 256 layer, so every writer still takes an engine's layer as it did.
    LayerView(const Layer& layer) : pixels(layer.data()) {}  // NOLINT(google-explicit-constructor)

    std::size_t count() const { return std::size_t(side) * std::size_t(side); }
    std::uint32_t operator[](std::size_t i) const { return pixels[i]; }
};

// The four user layers, all of one side.
using LayerViews = std::array<LayerView, kLayerCount>;

inline LayerViews ViewsOf(const Engine& e)
{
    return {LayerView(e.pixels(0)), LayerView(e.pixels(1)), LayerView(e.pixels(2)), LayerView(e.pixels(3))};
}
inline LayerViews ViewsOf(const std::array<const Layer*, kLayerCount>& layers)
{
    return {LayerView(*layers[0]), LayerView(*layers[1]), LayerView(*layers[2]), LayerView(*layers[3])};
}
inline LayerViews ViewsOf(const LayersAt& layers)
{
    return {LayerView(layers.pixels(0), layers.side), LayerView(layers.pixels(1), layers.side),
            LayerView(layers.pixels(2), layers.side), LayerView(layers.pixels(3), layers.side)};
}

}  // namespace zirvane
