// The copy of a layer at side N that the sampling kernels read while they
// write the layer itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/layers_at.h"

namespace zirvane {

// A layer's pixels as they were, on large pages where the system gives them:
// a distortion's samples lie far apart in a 4096 layer (a row is 16 KiB), and
// on ordinary 4 KiB pages nearly every sample would first miss the address
// translation cache.
class SourceCopyAt {
public:
    SourceCopyAt(const LayersAt& t, int layer);
    ~SourceCopyAt();
    SourceCopyAt(const SourceCopyAt&) = delete;
    SourceCopyAt& operator=(const SourceCopyAt&) = delete;
    const std::uint32_t* data() const { return pixels_; }

private:
    std::size_t bytes_;
    std::uint32_t* pixels_;
};

}  // namespace zirvane
