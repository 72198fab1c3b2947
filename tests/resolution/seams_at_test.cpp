// The wrap-around edge at side N: an operation that reads its neighbours
// reads them across the edge as it reads them inside, so that a render tiles
// as the 256 one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "colour/colour_at.h"
#include "distort/distort_at.h"
#include "engine/core/layers_at.h"
#include "layerops/layerops_at.h"

namespace zirvane {
namespace {

// Smooth waves with sharp steps in R and G (edges for the boxes, stencils and
// samples to carry), unrelated bytes in B; layer 2's R and layer 3's G, read
// as directions and displacements, turn smoothly.
LayersAt Base(int side)
{
    LayersAt t(side);
    const double turn = 6.283185307179586 / side;
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const std::size_t i = std::size_t(y) * side + x;
                std::uint32_t h = (std::uint32_t(i) + 977u * std::uint32_t(layer)) * 2654435761u;
                h ^= h >> 15;
                h *= 2246822519u;
                h ^= h >> 13;
                auto wave = [&](double a, double b) {
                    return std::uint32_t(127.5 + 127.5 * std::sin((a * x + b * y) * turn + layer));
                };
                const std::uint32_t step = ((x * 7 / side + y * 5 / side) % 2) ? 90 : 0;
                t.pixels(layer)[i] = std::min(wave(3, 1) + step, 255u) << 16 | std::min(wave(1, 4) + step, 255u) << 8 |
                                     (h & 255);
            }
    return t;
}

// The layers moved right and down by whole texels, cyclically.
LayersAt Moved(const LayersAt& t, int xTexels, int yTexels)
{
    LayersAt moved(t.side);
    const int n = t.side, dx = xTexels * t.scale, dy = yTexels * t.scale;
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                moved.pixels(layer)[std::size_t((y + dy) % n) * n + std::size_t((x + dx) % n)] =
                    t.pixels(layer)[std::size_t(y) * n + x];
    return moved;
}

::testing::AssertionResult SameLayers(const LayersAt& a, const LayersAt& b)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (std::size_t i = 0; i < a.count(); ++i)
            if (a.pixels(layer)[i] != b.pixels(layer)[i])
                return ::testing::AssertionFailure() << "layer " << layer << " pixel (" << i % a.side << ", "
                                                     << i / a.side << ")";
    return ::testing::AssertionSuccess();
}

// Direction blur truncates each sample's texel toward zero, as at 256: a
// sample left of or above the edge lands a texel nearer it than one inside
// would, the 256 operation's own seam, which the render at N keeps at its
// size in texels. Directions from straight down to nearly straight right
// (angle bytes 0-63) sample only forward, where truncation is the floor.
// Keeps the bytes of a layer's channel (0 R, 1 G, 2 B) so; the layer, for the call.
int DownRight(LayersAt& t, int layer, int channel)
{
    const int shift = 16 - 8 * channel;
    for (std::size_t i = 0; i < t.count(); ++i) {
        std::uint32_t& p = t.pixels(layer)[i];
        p = (p & ~(255u << shift)) | (((p >> shift) & 255) % 64) << shift;
    }
    return layer;
}

// Moving the layers by whole texels and then running the operation gives the
// operation's result moved by those texels: the pixels that meet across the
// wrap-around edge are treated as any two inside, so the edge's rows and
// columns are what the rows and columns inside would be in its place. An
// offset, a centre or a lattice off the whole texels, a pass or a stencil
// that stops at the edge or reaches across it differently, would break it.
// Difference emboss carries a step past the right edge one texel down, as the
// 256 operation's run of words carries one row: its columns meet the edge
// differently by design, so it moves down only.
TEST(SeamsAt, OperationsReadAcrossTheEdgeAsInside)
{
    struct Case {
        std::string name;
        std::function<void(LayersAt&)> run;
        bool rowsOnly = false;
        std::vector<int> sides = {256, 512};
    };
    const std::vector<Case> cases = {
        {"blur 1", [](LayersAt& t) { BlurLayerAt(t, 0, 1); }},
        {"blur 1 in one sweep", [](LayersAt& t) { BlurLayerAt(t, 0, 1); }, false, {2048}},
        {"blur 2", [](LayersAt& t) { BlurLayerAt(t, 1, 2); }},
        {"blur 30", [](LayersAt& t) { BlurLayerAt(t, 0, 30); }},
        {"direction blur 10", [](LayersAt& t) { DirectionBlurLayerAt(t, 0, DownRight(t, 2, 0), 0, 10); }},
        {"direction blur 50 by its own layer", [](LayersAt& t) { DirectionBlurLayerAt(t, 3, DownRight(t, 3, 1), 1, 50); }},
        {"emboss", [](LayersAt& t) { EmbossLayerAt(t, 1); }},
        {"map distort", [](LayersAt& t) { MapDistortLayerAt(t, 0, 2, 0, 60, 3, 1, 40); }},
        {"map distort by itself", [](LayersAt& t) { MapDistortLayerAt(t, 1, 1, 0, 255, 1, 1, 255); }},
        {"offset", [](LayersAt& t) { OffsetLayerAt(t, 0, 3, 250); }},
        {"difference emboss 3", [](LayersAt& t) { DifferenceEmbossLayerAt(t, 0, 3); }, true},
        {"difference emboss 200", [](LayersAt& t) { DifferenceEmbossLayerAt(t, 2, 200); }, true},
    };
    struct Move {
        int x, y;
    };
    for (const Case& c : cases)
        for (const int side : c.sides) {
            const LayersAt base = Base(side);
            LayersAt ranOnBase = base;
            c.run(ranOnBase);
            for (const Move m : {Move{37, 0}, Move{0, 91}, Move{255, 1}, Move{130, 201}}) {
                if (c.rowsOnly && m.x != 0)
                    continue;
                LayersAt ranOnMoved = Moved(base, m.x, m.y);
                c.run(ranOnMoved);
                EXPECT_TRUE(SameLayers(ranOnMoved, Moved(ranOnBase, m.x, m.y)))
                    << c.name << " at " << side << " moved by " << m.x << ", " << m.y << " texels";
            }
        }
}

}  // namespace
}  // namespace zirvane
