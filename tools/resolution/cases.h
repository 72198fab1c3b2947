// What the resolution rules are measured on: each operation applied to a
// base texture, whole texture files, and random texture files made the way
// the window makes them.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tools/resolution/figures.h"

namespace zirvane {

// What a case is held to, box-downsampled against the 256 render.
enum class Target {
    Generator,    // >= 50 dB, mean absolute difference <= 0.5 a channel, a quarter of the pixels off the upscale
    Colour,       // a point operation: >= 50 dB, mean absolute difference <= 0.5
    FineLattice,  // subplasma of block 4: >= 42 dB
    Exact,        // boxed down, exactly the 256 render
    Distortion,   // >= 48 dB
    Blur,         // >= 50 dB, mean difference within 0.5
    DirectionBlur,  // >= 42 dB
    Relief,       // >= 46 dB
    None,         // reported only: high gain (contrast, sine colour) or sub-texel noise (blocks 1 and 2)
    Folding,      // reported only: a distortion that folds, so that the 256 render aliases
};
// Whether a case is held to a number.
inline bool Targeted(Target target) { return target != Target::None && target != Target::Folding; }
const char* TargetName(Target target);

// One operation on the base texture: every layer k holds a subplasma of
// block 32 in R, a plasma of 3 x 5 sines in G and a fractal plasma in B (each
// with seeds and shifts of its own), then the case's records run.
struct OperationCase {
    std::string name;
    std::vector<std::uint8_t> records;  // after the base, picture bytes included
    int layer;                          // the layer measured
    std::uint32_t channels;             // the channels measured: 0xFF0000 R, 0xFFFFFF all
    Target target;
    bool differsFromUpscale = false;    // held to a quarter of its pixels off the 256 render scaled up
};
std::vector<OperationCase> OperationCases();
// The texture file of a case: the base, then its records.
std::vector<std::uint8_t> CaseFile(const OperationCase& c);

// A case rendered at 256 and at `side`: the figures of its layer, over the
// channels it measures, and whether they meet its target (`why` says which
// number failed).
struct CaseResult {
    LayerFigures figures;
    double psnr = 0, absolute = 0, bias = 0;  // the worst of the measured channels
    bool tiles = false;
    bool meets = false;
    std::string why;
};
CaseResult MeasureCase(const OperationCase& c, int side);
// Whether the case's records at `side`, run on the 256 render of the base
// scaled up by whole texels, give exactly the 256 render of the case scaled up.
bool ExactOnTexels(const OperationCase& c, int side);

// What random texture files hold.
struct RandomFileKind {
    // Contrast and sine colour among the steps.
    bool highGain = false;
    // Distortions that do not fold: sine distort with amplitude times sines
    // at most 64 (a stretch of at most 1.6 texels a texel), twirl amounts
    // 64-192, map distort amplitudes at most 48, subplasma blocks of 8 or
    // more (a block of 4 as a map folds the layer). Otherwise any value of
    // the controls' ranges.
    bool gentleDistortions = false;
};
// A random texture file as a user makes one in the window: each channel of
// each layer filled by a generator, then `steps` records, the operations
// taken in turn from `first` among RandomFileOperations, every value within
// its control's range. Pictures are random discs.
std::vector<std::uint8_t> RandomTextureFile(std::mt19937& random, int first, int steps, RandomFileKind kind);
// The operations RandomTextureFile takes its steps from.
std::vector<int> RandomFileOperations(bool highGain);

// Whether a texture file uses contrast or sine colour, or a subplasma of
// block 1 or 2: its figures are reported without a target.
bool UsesHighGain(const std::vector<std::uint8_t>& file);

}  // namespace zirvane
