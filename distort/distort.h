// Distortions and blurs: operations that move or smooth the pixels of a layer.
#pragma once

#include <functional>

#include "engine/core/engine.h"

namespace zirvane {

void SineDistort(Engine& e, int layer, int xSines, int ySines, int xAmplitude, int yAmplitude, int xShift,
                 int yShift);
void OffsetLayer(Engine& e, int layer, int xOffset, int yOffset);
void TwirlLayer(Engine& e, int layer, int amount);
void BlurLayer(Engine& e, int layer, int passes);
// The passes of BlurLayer on a layer of its own, with nothing shown or
// recorded; `passDone`, when given, hears of each pass as it ends.
void BlurPasses(Layer& layer, int passes, const std::function<void(int pass)>& passDone = {});
// Row y of one of those passes from rows y - 1, y and y + 1 of the layer
// before it, 256 pixels each, into `out` (another row).
void BlurPassRow(const std::uint32_t* up, const std::uint32_t* centre, const std::uint32_t* down, std::uint32_t* out);
void MapDistort(Engine& e, int layer, int xLayer, int xChannel, int xAmplitude, int yLayer, int yChannel,
                int yAmplitude);
void DirectionBlur(Engine& e, int layer, int dataLayer, int dataChannel, int distance);
// DirectionBlur's first step, the samples along each pixel's direction, from
// `source` into `out` (another layer), with nothing shown or recorded.
void DirectionBlurPass(const Layer& source, const Layer& data, int dataChannel, int distance, Layer& out);

}  // namespace zirvane
