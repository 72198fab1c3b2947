// A layer's fingerprint: FNV-1a over its bytes, lowest byte of each pixel
// first. The golden test holds the fixtures to these hashes, the tool
// zirvane-texture-hashes prints them on other platforms, and tests that keep
// many layers compare them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/engine.h"

namespace zirvane {

// The same over `count` pixels, for a layer of a render at any side.
inline std::uint64_t LayerHash(const std::uint32_t* pixels, std::size_t count)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < count; ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (pixels[i] >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    return hash;
}

inline std::uint64_t LayerHash(const Layer& layer) { return LayerHash(layer.data(), layer.size()); }

}  // namespace zirvane
