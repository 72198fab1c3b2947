// The operations at any side N = 256 s (s = 1, 2, 4, 8, 16), as plain
// definitions: what a render of a texture file at N is. docs/RESOLUTION.md
// gives the rules and what they measure.
//
// Records are in texels: a texel is 1/256 of the tiling torus, and every
// spatial value a record carries or an operation uses (distances, amplitudes,
// offsets, shifts, block and lattice sizes, point positions, centres, radii,
// the plasma period) is in texels. Colour-domain values (channel bytes,
// amounts, strengths, angle bytes, every table indexed by a colour value)
// never scale. Pixel X of a render at N stands at texel
//     t(X) = (X - phi) / s,  phi = (s - 1) / 2,
// so the s pixels of a texel sit around the point the 256 render samples.
// The definitions below work in half pixels from that point,
//     h(X) = 2 s t(X) = 2X - s + 1,
// an integer, so that every position is exact. Random numbers stay per
// lattice point and per cell point: the noise streams and their order do not
// change with N.
//
// At s = 1 every definition is today's arithmetic at 256, bit for bit;
// ResolutionRules.EveryRecordAt256IsTheEngines holds that on random records
// of every dispatch row.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers_at.h"

namespace zirvane {

// A copy of one layer's pixels, for definitions that read a layer they write.
inline std::vector<std::uint32_t> CopyOfLayer(const LayersAt& t, int layer)
{
    return std::vector<std::uint32_t>(t.pixels(layer), t.pixels(layer) + t.count());
}

// h(X) = 2X - s + 1: pixel X in half pixels from texel 0, in texel units of 1 / (2s).
inline int HalfPixels(int x, int scale) { return 2 * x - scale + 1; }
// Floor division by a positive divisor.
inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// ---- Generators -----------------------------------------------------------

// Plasma sampled at t(X), t(Y): sin(count * 2 * (shift + t) * pi / 256), the
// tables of its two terms grown to N entries.
void PlasmaAt(LayersAt& t, int layer, int channel, int xCount, int yCount, int xShift, int yShift);
// Subplasma on its lattice of blockSize texels (blockSize * s pixels), the
// cubic evaluated at each pixel's fractional lattice offset.
void SubplasmaAt(LayersAt& t, int layer, int channel, int blockSize, int s3, int s2, int s1, int s0);
// Fractal plasma's eight octaves on their lattices in texels, the cosine
// ramp taken at each pixel's fractional lattice offset.
void FractalPlasmaAt(LayersAt& t, int layer, int channel, int s3, int s2, int s1, int s0);
// Cells: the points at their texel positions, the wrapped distance in texels.
void CellsAt(LayersAt& t, int layer, int channel, int count, int strength, int s3, int s2, int s1, int s0);
// Envmap: centre (128, 128) and distances in texels.
void EnvmapAt(LayersAt& t, int layer, int type, int channel, int size);
// The picture's 256 x 256 bits, each pixel taking its texel's bit.
void PictureAt(LayersAt& t, int layer, const std::uint8_t* picture, std::uint32_t colour0, std::uint32_t colour1);

// ---- Distortions and blurs ------------------------------------------------

// The wrapping bilinear sampler at side N, at pixel position (x, y): the
// single-precision steps of the 256 sampler with the torus N wide.
std::uint32_t BilinearSampleAt(const std::uint32_t* source, int side, float x, float y);
// The distortions find each pixel's source in texels, as at 256, and sample
// at U = s u + phi in pixels.
void SineDistortAt(LayersAt& t, int layer, int xSines, int ySines, int xAmplitude, int yAmplitude, int xShift,
                   int yShift);
void TwirlAt(LayersAt& t, int layer, int amount);
void MapDistortAt(LayersAt& t, int layer, int xLayer, int xChannel, int xAmplitude, int yLayer, int yChannel,
                  int yAmplitude);
// A cyclic shift by offset * s pixels.
void OffsetAt(LayersAt& t, int layer, int xOffset, int yOffset);
// `passes` passes at 256 on the layer boxed down to 256, sharpened and taken
// bilinearly back up to N (see resolution_blur.cpp); at s = 1 the passes
// themselves.
void BlurAt(LayersAt& t, int layer, int passes);
// The direction pass with its `distance` samples 2s pixels apart, then BlurAt
// with 2 passes.
void DirectionBlurAt(LayersAt& t, int layer, int dataLayer, int dataChannel, int distance);

// ---- Relief ---------------------------------------------------------------

// Emboss with its stencil at +-s pixels: the three rows s apart, the columns
// s to either side.
void EmbossAt(LayersAt& t, int layer);
// Difference emboss with its shift a * s pixels down and right, a step past
// the right edge carrying one texel (s rows) down.
void DifferenceEmbossAt(LayersAt& t, int layer, int a);

// ---- Every other operation ------------------------------------------------

// The operations whose pixel i depends only on pixel i of the layers (the
// colour operations but emboss, the layer operations but difference emboss,
// clear): pixel for pixel as at 256. `operation` runs the 256 operation on an
// engine whose four layers hold 65,536 pixels of the four layers at N, the
// same pixels of each, chunk after chunk.
void PerPixelAt(LayersAt& t, const std::function<void(Engine&)>& operation);

}  // namespace zirvane
