// The generators at side N = 256 s (engine/core/layers_at.h): the same
// operations with every spatial value in texels, 1/256 of the tiling torus.
// Pixel X stands at texel (X - (s - 1) / 2) / s, so the s pixels of a texel
// sit around the point a 256 render samples; in half pixels from texel 0 that
// is h(X) = 2X - s + 1, an integer, and every position below is exact.
// Lattices and points stay in texels, so the noise streams and their order
// are those of the 256 operations; finer pixels only interpolate them.
// Each takes the parameters of its 256 operation and neither shows nor
// records anything: a render at N is not edited.
#pragma once

#include <cstdint>

#include "engine/core/layers_at.h"

namespace zirvane {

void GeneratePlasmaAt(LayersAt& t, int layer, int channel, int xCount, int yCount, int xShift, int yShift);
void GenerateSubplasmaAt(LayersAt& t, int layer, int channel, int blockSize, int s3, int s2, int s1, int s0);
void GenerateFractalPlasmaAt(LayersAt& t, int layer, int channel, int s3, int s2, int s1, int s0);
void GenerateCellsAt(LayersAt& t, int layer, int channel, int count, int strength, int s3, int s2, int s1,
                     int s0);
void GenerateEnvmapAt(LayersAt& t, int layer, int type, int channel, int size);
// The picture's 256 x 256 bits, each texel's bit on its s x s pixels.
void GeneratePictureAt(LayersAt& t, int layer, const std::uint8_t* picture, std::uint32_t colour0,
                       std::uint32_t colour1);

namespace at {

// h(X) = 2X - s + 1: pixel X in half pixels of the render from texel 0.
inline int HalfPixels(int x, int scale) { return 2 * x - scale + 1; }

// Where pixel x falls on a lattice whose cells are `cell` half pixels wide
// (`count` cells around the torus): the lattice point at or before it,
// wrapped, and the offset from there, 0 <= offset < cell.
struct LatticePlace {
    int point, offset;
};
inline LatticePlace PlaceOn(int x, int scale, int cell, int count)
{
    const int h = HalfPixels(x, scale);
    // h >= 1 - s > -cell: the floor is at most one cell below 0.
    const int point = h >= 0 ? h / cell : -1;
    return {point < 0 ? point + count : point, h - point * cell};
}

}  // namespace at
}  // namespace zirvane
