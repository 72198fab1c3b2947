// Colour operations: remap the colours of one layer.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/engine.h"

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

// Colorize's colour for every channel value 0..255, also drawn as the page's gradient strip.
std::array<std::uint32_t, 256> ColorizeGradient(int rMin, int rMax, int gMin, int gMax, int bMin, int bMax);

}  // namespace zirvane
