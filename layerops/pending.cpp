// Operations not written yet: each does nothing until its own file replaces it.
#include "layerops/layerops.h"

namespace zirvane {
void MixLayers(Engine&, int, int, int) {}
void MixLayersByMap(Engine&, int, int, int, int) {}
void CopyChannel(Engine&, int, int, int, int) {}
void ExchangeChannels(Engine&, int, int, int, int) {}
void MultiplyLayers(Engine&, int, int) {}
void AddLayers(Engine&, int, int) {}
void MaxLayers(Engine&, int, int) {}
void ShadeLayer(Engine&, int, int, int) {}
}  // namespace zirvane
