// The distortions and blurs at side N = 256 s: each takes the layers at N in
// place of the engine and then the parameters of its operation at 256, in
// record order. Every spatial value a record carries is in texels (1/256 of
// the torus, s pixels); pixel X stands at texel (X - phi) / s with
// phi = (s - 1) / 2.
#pragma once

#include "engine/core/layers_at.h"

namespace zirvane {

void SineDistortLayerAt(LayersAt& t, int layer, int xSines, int ySines, int xAmplitude, int yAmplitude, int xShift,
                        int yShift);
void OffsetLayerAt(LayersAt& t, int layer, int xOffset, int yOffset);
void TwirlLayerAt(LayersAt& t, int layer, int amount);
void MapDistortLayerAt(LayersAt& t, int layer, int xLayer, int xChannel, int xAmplitude, int yLayer, int yChannel,
                       int yAmplitude);
// `passes` passes at 256 on the layer boxed down to 256, sharpened and taken
// bilinearly back up to N; at 256 the passes themselves.
void BlurLayerAt(LayersAt& t, int layer, int passes);
// The direction pass with its `distance` samples 2 texels (2s pixels) apart,
// each pixel keeping its place inside its texel, then BlurLayerAt with 2
// passes.
void DirectionBlurLayerAt(LayersAt& t, int layer, int dataLayer, int dataChannel, int distance);

}  // namespace zirvane
