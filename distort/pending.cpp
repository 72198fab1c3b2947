// Operations not written yet: each does nothing until its own file replaces it.
#include "distort/distort.h"

namespace zirvane {
void SineDistort(Engine&, int, int, int, int, int, int, int) {}
void OffsetLayer(Engine&, int, int, int) {}
void TwirlLayer(Engine&, int, int) {}
void BlurLayer(Engine&, int, int) {}
void MapDistort(Engine&, int, int, int, int, int, int, int) {}
void DirectionBlur(Engine&, int, int, int, int) {}
}  // namespace zirvane
