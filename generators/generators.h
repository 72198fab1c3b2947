// Generators: operations that fill a layer or one channel of it from
// parameters and, for the seeded ones, a 32-bit seed carried in their record.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/engine.h"

namespace zirvane {

// The seed and noise shared by subplasma, fractal plasma and cells.
std::int32_t NoiseRandom(const Engine& e, std::int32_t position);
int RandomDraw(Engine& e);
void RandomizeSeed(Engine& e);
// One tick of the window's one-second timer: stirs StirValue, nothing else.
void StirSeed(Engine& e);
// The byte every seeded generator draws: the low byte of the two's-complement hash.
inline int NoiseByte(const Engine& e, std::int32_t position) { return NoiseRandom(e, position) & 0xFF; }
// The noise bytes at positions 0..count-1, the order every seeded generator draws them in.
void NoiseBytes(const Engine& e, int count, std::uint8_t* bytes);
// Bytes first..end-1 of that sequence, into the same places of `bytes`: each
// byte depends on its place alone, so parts may be drawn on several threads.
void NoiseBytesBetween(const Engine& e, int first, int end, std::uint8_t* bytes);
// The same bytes for the seed that four record bytes make, with no engine.
void NoiseBytes(int s3, int s2, int s1, int s0, int count, std::uint8_t* bytes);
// A seed as the four record bytes a Do button passes, most significant first.
inline std::array<int, 4> SeedBytes(std::uint32_t seed)
{
    return {int(seed >> 24), int((seed >> 16) & 0xFF), int((seed >> 8) & 0xFF), int(seed & 0xFF)};
}
// A seeded generator installs the seed it was given before it draws any noise.
inline std::uint32_t JoinSeed(int s3, int s2, int s1, int s0)
{
    return (std::uint32_t(s3 & 0xFF) << 24) | (std::uint32_t(s2 & 0xFF) << 16) | (std::uint32_t(s1 & 0xFF) << 8) |
           std::uint32_t(s0 & 0xFF);
}
inline void InstallSeed(Engine& e, int s3, int s2, int s1, int s0) { e.GlobalSeed = JoinSeed(s3, s2, s1, s0); }

// Fractal plasma's cosine ramp for one octave: entries 0..step-1 of 128.
std::array<std::int32_t, 128> CosineRamp(int step);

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
