// Operations not written yet: each does nothing until its own file replaces it.
#include "colour/colour.h"

namespace zirvane {
void InvertLayer(Engine&, int) {}
void ContrastLayer(Engine&, int, int) {}
void BrightnessLayer(Engine&, int, int) {}
void ScaleChannel(Engine&, int, int, int, int) {}
void SineColour(Engine&, int, int, int) {}
void HsvAdjust(Engine&, int, int, int) {}
void ColorizeLayer(Engine&, int, int, int, int, int, int, int, int) {}
void EmbossLayer(Engine&, int) {}
}  // namespace zirvane
