// Colour operations: remap the colours of one layer.
#pragma once

#include "engine/engine.h"

namespace zirvane {

void InvertLayer(Engine& e, int layer);
void ContrastLayer(Engine& e, int layer, int amount);
void BrightnessLayer(Engine& e, int layer, int amount);
void ScaleChannel(Engine& e, int layer, int channel, int low, int high);
void SineColour(Engine& e, int layer, int channel, int count);
void HsvAdjust(Engine& e, int layer, int hueAmount, int desaturation);
void ColorizeLayer(Engine& e, int layer, int channel, int rMin, int rMax, int gMin, int gMax, int bMin,
                   int bMax);
void EmbossLayer(Engine& e, int layer);

}  // namespace zirvane
