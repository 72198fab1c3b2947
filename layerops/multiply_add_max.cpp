// layerops/multiply_add_max.cpp — three per-byte combinations of a layer with
// a data layer, written back into the layer.
#include "engine/records.h"
#include "layerops/layerops.h"
#include "layerops/pixel_lanes.h"

namespace zirvane {
namespace {

// Runs `combine` on four pixels of both layers at a time and stores the
// result with its top bytes cleared. All four are read before they are
// written and no other pixel is involved, so the data layer may be the layer
// itself.
template <typename Lanes, typename Combine>
void CombineLayers(Engine& e, int layer, int dataLayer, Combine combine)
{
    std::uint32_t* out = e.pixels(layer).data();
    const std::uint32_t* data = e.pixels(dataLayer).data();
    for (int i = 0; i < kPixels; i += kLanePixels)
        StoreColourLanes(out + i, combine(LoadLanes<Lanes>(out + i), LoadLanes<Lanes>(data + i)));
    ShowLayer(e, layer);
}

}  // namespace

void MultiplyLayers(Engine& e, int layer, int dataLayer)
{
    // Each 16-bit lane holds two bytes of one pixel: the low bytes' product
    // keeps its high byte shifted down, the high bytes' product keeps it in
    // place. Divided by 256, not 255: a white data layer lowers every
    // non-zero byte by one.
    CombineLayers<WordLanes>(e, layer, dataLayer, [](WordLanes a, WordLanes b) {
        return (((a & 0xFF) * (b & 0xFF)) >> 8) | (((a >> 8) * (b >> 8)) & 0xFF00);
    });
    Record(e, {25, std::uint8_t(layer), std::uint8_t(dataLayer)});
}

void AddLayers(Engine& e, int layer, int dataLayer)
{
    // A byte sum that wrapped is smaller than either byte: those become 255.
    CombineLayers<ByteLanes>(e, layer, dataLayer, [](ByteLanes a, ByteLanes b) {
        const ByteLanes sum = a + b;
        return sum | reinterpret_cast<ByteLanes>(sum < a);
    });
    Record(e, {26, std::uint8_t(layer), std::uint8_t(dataLayer)});
}

void MaxLayers(Engine& e, int layer, int dataLayer)
{
    CombineLayers<ByteLanes>(e, layer, dataLayer, [](ByteLanes a, ByteLanes b) { return a > b ? a : b; });
    Record(e, {27, std::uint8_t(layer), std::uint8_t(dataLayer)});
}

}  // namespace zirvane
