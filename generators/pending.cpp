// Operations not written yet: each does nothing until its own file replaces it.
#include "generators/generators.h"

namespace zirvane {
std::int32_t NoiseRandom(const Engine&, std::int32_t) { return 0; }
int RandomDraw(Engine&) { return 0; }
void RandomizeSeed(Engine&) {}
void StirSeed(Engine&) {}
void GenerateFractalPlasma(Engine&, int, int, int, int, int, int) {}
void GeneratePlasma(Engine&, int, int, int, int, int, int) {}
void GenerateCells(Engine&, int, int, int, int, int, int, int, int) {}
void GenerateEnvmap(Engine&, int, int, int, int) {}
void GenerateSubplasma(Engine&, int, int, int, int, int, int, int) {}
}  // namespace zirvane
