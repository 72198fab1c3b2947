// tools/resolution/figures.cpp — both renders of a file and their measures.
#include "tools/resolution/figures.h"

#include <cmath>
#include <limits>

#include "engine/formats/texture_file.h"
#include "engine/replay/replay_at.h"

namespace zirvane {

double FileFigures::Psnr() const
{
    double squared = 0;
    for (const LayerFigures& l : layers)
        for (const double s : l.likeness.squared)
            squared += s;
    squared /= 3 * kLayerCount;
    return squared == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(255.0 * 255.0 / squared);
}

std::optional<LayersAt> RenderForMeasures(const std::vector<std::uint8_t>& file, int side)
{
    return ReplayTextureAt(file, side);
}

std::optional<FileFigures> MeasureFile(const std::vector<std::uint8_t>& file, int side, std::uint32_t channels)
{
    Engine e;
    if (!LoadTextureBytes(e, file).ok)
        return std::nullopt;
    const std::optional<LayersAt> render = RenderForMeasures(file, side);
    if (!render)
        return std::nullopt;
    FileFigures figures;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const std::uint32_t* at = render->pixels(layer);
        const std::uint32_t* at256 = e.pixels(layer).data();
        LayerFigures& f = figures.layers[layer];
        f.likeness = Compare(at, side, at256);
        f.seams = Seams(at, side, side / kSide);
        f.pixelSeams = Seams(at, side, 1);
        f.seams256 = Seams(at256, kSide, 1);
        f.differing = DifferingFraction(at, side, at256, channels);
        f.smoothDiffering = SmoothFieldDifferingFraction(at256, side, channels);
        const LineRatios lines = SeamsAtLines(at, side), lines256 = SeamsAtLines(at256, kSide);
        f.insideLines = {lines.LargestInside(0), lines.LargestInside(1)};
        f.insideLines256 = {lines256.LargestInside(0), lines256.LargestInside(1)};
    }
    return figures;
}

}  // namespace zirvane
