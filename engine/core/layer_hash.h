// A layer's fingerprint: FNV-1a over its bytes, lowest byte of each pixel
// first. The golden test holds the fixtures to these hashes, the tool
// zirvane-texture-hashes prints them on other platforms, and tests that keep
// many layers compare them.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"

namespace zirvane {

inline std::uint64_t LayerHash(const Layer& layer)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint32_t p : layer)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (p >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    return hash;
}

}  // namespace zirvane
