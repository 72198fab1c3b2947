// Layer operations: combine two or three layers or move channels between them.
#pragma once

#include "engine/core/engine.h"

namespace zirvane {

void MixLayers(Engine& e, int layer1, int layer2, int amount);
void MixLayersByMap(Engine& e, int layer1, int layer2, int dataLayer, int dataChannel);
void CopyChannel(Engine& e, int layer, int channel, int sourceLayer, int sourceChannel);
void ExchangeChannels(Engine& e, int layer1, int channel1, int layer2, int channel2);
void MultiplyLayers(Engine& e, int layer, int dataLayer);
void AddLayers(Engine& e, int layer, int dataLayer);
void MaxLayers(Engine& e, int layer, int dataLayer);
void ShadeLayer(Engine& e, int layer, int shadeLayer, int shadeChannel);
// Replay-only: one channel copied into all three; positive difference with a
// diagonally shifted copy.
void ChannelToGrey(Engine& e, int layer, int channel);
void DifferenceEmboss(Engine& e, int layer, int a);

}  // namespace zirvane
