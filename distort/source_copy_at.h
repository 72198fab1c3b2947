// The copy of a layer at side N that the sampling kernels read while they
// write the layer itself.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/large_pages.h"
#include "engine/core/layers_at.h"

namespace zirvane {

// A layer's pixels as they were, on large pages: a distortion's samples lie
// far apart in a 4096 layer (a row is 16 KiB).
class SourceCopyAt {
public:
    SourceCopyAt(const LayersAt& t, int layer) : pixels_(t.count(), LargePagePixels::Reuse::Scratch)
    {
        std::copy_n(t.pixels(layer), t.count(), pixels_.data());
    }
    const std::uint32_t* data() const { return pixels_.data(); }

private:
    LargePagePixels pixels_;
};

}  // namespace zirvane
