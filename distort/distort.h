// Distortions and blurs: operations that move or smooth the pixels of a layer.
#pragma once

#include "engine/core/engine.h"

namespace zirvane {

void SineDistort(Engine& e, int layer, int xSines, int ySines, int xAmplitude, int yAmplitude, int xShift,
                 int yShift);
void OffsetLayer(Engine& e, int layer, int xOffset, int yOffset);
void TwirlLayer(Engine& e, int layer, int amount);
void BlurLayer(Engine& e, int layer, int passes);
void MapDistort(Engine& e, int layer, int xLayer, int xChannel, int xAmplitude, int yLayer, int yChannel,
                int yAmplitude);
void DirectionBlur(Engine& e, int layer, int dataLayer, int dataChannel, int distance);

}  // namespace zirvane
