// The definitions: the functions as the design states them, step by step, with
// every rounding where the design puts it. The operations run fast loops that
// give the same results; each definition below names the test that holds its
// fast path to it. Tests, fuzz targets and benchmarks link this library
// (zirvane_definitions); the engine, the window and the command line never
// do, so a call from shipped code fails to link.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/engine.h"

namespace zirvane {

// ---- Generators -----------------------------------------------------------
// NoiseRandom is no separate definition: the generators draw their noise
// bytes through the same hash (generators/noise.cpp).

// Subplasma's four-point curve at t of step, through p1 (t = 0) and p2
// (t = step); not clamped.
// Held to GenerateSubplasma by Subplasma.EverySizeMatchesTheFieldDefinition.
float CubicInterpolate(int step, int t, float p0, float p1, float p2, float p3);
// The same curve at s = t / step in 0..1, a single-precision fraction.
float CubicAt(float s, float p0, float p1, float p2, float p3);

// One octave of fractal plasma into `buffer`, 16.16 fixed point: the lattice
// of noise bytes scaled by amplitude / 256, joined along the lattice rows and
// then down every column by the cosine ramp, in place.
// Held to GenerateFractalPlasma by FractalPlasma.EqualsTheSumOfItsOctaves.
void FractalOctave(const Engine& e, Layer& buffer, int step, float amplitude);

// The cells' nearest-point value of every pixel into `nearest`, 0..255: count
// points drawn from e's seed, each stamping the whole distance cone of the
// strength, one point after another.
// Held to GenerateCells by Cells.EqualsItsDefinition.
void CellsNearest(const Engine& e, int count, int strength, Layer& nearest);

// ---- Distortions ----------------------------------------------------------

// The colour of `source` at column x, row y, the layer wrapping as a torus.
// Held to BilinearSampleRow by BilinearSampleRow.AgreesWithOnePositionAtATime.
std::uint32_t BilinearSample(const Layer& source, float x, float y);

// Direction blur's first step into `out` (distance 1 to 255): every pixel the
// average of `distance` samples of `source` taken 2 pixels apart along its
// direction, the byte of `data`'s channel (0 R, 1 G, 2 B) in 1/256 of a turn.
// Held to DirectionBlur, with two blur passes after it, by
// DirectionBlur.EqualsItsDefinitionOnRandomDirections.
void DirectionPass(const Layer& source, const Layer& data, int dataChannel, int distance, Layer& out);

// ---- Colour ---------------------------------------------------------------

struct Hsv {
    float h;  // degrees, 0 <= h < 360, or -1 for a grey pixel
    float s;  // 0..1
    float v;  // 0..255, the largest channel
};

// The two conversions of the HSV adjustment, in single precision.
// Held to HsvAdjust by Hsv.PassEqualsConversionsPixelByPixel.
Hsv RgbToHsv(int r, int g, int b);
// Back to a pixel word 0x00RRGGBB; h may lie outside 0..360.
std::uint32_t HsvToRgb(float v, float s, float h);

// ---- Blend tables ---------------------------------------------------------

// Row r, column v at r * 256 + v: rows 0-127 multiply, rows 128-255 screen.
using BlendTable = std::array<std::uint8_t, 256 * 256>;

// The table evaluated in extended precision, built once on first use.
// Held to the rows that mix, shade and brightness work out
// (engine/core/blend_rows.h) by BlendTables.RowArithmeticMatchesEveryEntry.
const BlendTable& BlendTables();

}  // namespace zirvane
