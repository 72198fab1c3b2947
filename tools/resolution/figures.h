// A texture file rendered at 256 by the engine and at N by the definitions,
// and the measures of each layer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers_at.h"
#include "tools/resolution/measure.h"

namespace zirvane {

struct LayerFigures {
    Likeness likeness;
    SeamRatio seams, seams256;  // neighbours a texel apart
    SeamRatio pixelSeams;       // neighbours a pixel apart
    // The largest ratio at a line between texels inside, per axis, at N and
    // at 256: an edge no worse than these is no break at the wrap.
    SeamRatio insideLines, insideLines256;
    double differing = 0;  // of the channels asked for
    double smoothDiffering = 0;  // what a smooth field through the 256 render would give
};

struct FileFigures {
    std::array<LayerFigures, kLayerCount> layers;
    // Over the four layers' three channels at once.
    double Psnr() const;
};

// The render at N the measures take: the engine's (ReplayTextureAt), which
// the tests hold to the reference renderer bit for bit.
std::optional<LayersAt> RenderForMeasures(const std::vector<std::uint8_t>& file, int side);

// Nothing when the bytes are no texture file.
std::optional<FileFigures> MeasureFile(const std::vector<std::uint8_t>& file, int side,
                                       std::uint32_t channels = 0xFFFFFFu);

}  // namespace zirvane
