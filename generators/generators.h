// Generators: operations that fill a layer or one channel of it from
// parameters and, for the seeded ones, a 32-bit seed carried in their record.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace zirvane {

// The seed and noise shared by subplasma, fractal plasma and cells.
std::int32_t NoiseRandom(const Engine& e, std::int32_t position);
int RandomDraw(Engine& e);
void RandomizeSeed(Engine& e);
// One tick of the window's one-second timer: stirs StirValue, nothing else.
void StirSeed(Engine& e);

void GenerateFractalPlasma(Engine& e, int layer, int channel, int s3, int s2, int s1, int s0);
void GeneratePlasma(Engine& e, int layer, int channel, int xCount, int yCount, int xShift, int yShift);
void GenerateCells(Engine& e, int layer, int channel, int count, int strength, int s3, int s2, int s1,
                   int s0);
void GenerateEnvmap(Engine& e, int layer, int type, int channel, int size);
void GenerateSubplasma(Engine& e, int layer, int channel, int blockSize, int s3, int s2, int s1, int s0);
// Paints an 8192-byte 1-bit picture in two colours (0x00RRGGBB); records it
// with its bytes.
void GeneratePicture(Engine& e, int layer, const std::uint8_t* picture, std::uint32_t colour0,
                     std::uint32_t colour1);

}  // namespace zirvane
