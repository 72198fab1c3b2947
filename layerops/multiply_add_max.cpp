// layerops/multiply_add_max.cpp — three per-byte combinations of a layer with
// a data layer, written back into the layer.
#include "engine/core/lanes.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"
#include "layerops/layerops.h"

namespace zirvane {
namespace {

// The 16 bytes of four pixels, and their four words.
using ByteLanes = Lanes<std::uint8_t, 16>;
using PixelLanes = Lanes<std::uint32_t, 4>;
constexpr int kLanePixels = 4;

// Runs `combine` on four pixels of both layers' rows firstRow..endRow-1 at a
// time and stores the result with its top bytes cleared.
template <typename Combine>
void CombineRows(std::uint32_t* out, const std::uint32_t* data, Combine combine, int firstRow, int endRow)
{
    for (int i = firstRow * kSide; i < endRow * kSide; i += kLanePixels) {
        ByteLanes a, b;
        LoadLanes(b, data + i);
        LoadLanes(a, out + i);
        StoreLanes(out + i, PixelLanes(combine(a, b)) & 0xFFFFFFu);
    }
}

// Runs `combine` on four pixels of both layers at a time and stores the
// result with its top bytes cleared. All four are read before they are
// written and no other pixel is involved, so the data layer may be the layer
// itself.
template <typename Combine>
void CombineLayers(Engine& e, int layer, int dataLayer, Combine combine)
{
    std::uint32_t* out = e.pixels(layer).data();
    const std::uint32_t* data = e.pixels(dataLayer).data();
    ForOwnRows([&](int firstRow, int endRow) { CombineRows(out, data, combine, firstRow, endRow); });
    ShowLayer(e, layer);
}

// The layer's words as 16-bit halves, two per pixel: (G, B) and (top, R).
// Each half holds two bytes of one pixel: the low bytes' product keeps
// its high byte shifted down, the high bytes' product keeps it in place.
// Divided by 256, not 255: a white data layer lowers every non-zero byte by
// one. A half is read and written at its own place only, so the data layer
// may be the layer itself; the top bytes are cleared afterwards.
inline void MultiplyLanes(Layer& layer, const Layer& data, int firstRow, int endRow)
{
    const HalfWords out = HalfWordsOf(layer.data() + firstRow * kSide);
    const ConstHalfWords in = HalfWordsOf(data.data() + firstRow * kSide);
    const int halves = 2 * (endRow - firstRow) * kSide;
    ZIRVANE_INDEPENDENT_ELEMENTS
    for (int j = 0; j < halves; ++j) {
        const std::uint16_t a = out[j], b = in[j];
        out[j] = std::uint16_t((((a & 0xFF) * (b & 0xFF)) >> 8) | (((a >> 8) * (b >> 8)) & 0xFF00));
    }
    std::uint32_t* pixels = layer.data();
    for (int i = firstRow * kSide; i < endRow * kSide; ++i)
        pixels[i] &= 0xFFFFFFu;
}

}  // namespace

void MultiplyLayers(Engine& e, int layer, int dataLayer)
{
    const auto multiply = WidestVersion<MultiplyLanes>();
    Layer& out = e.pixels(layer);
    const Layer& data = e.pixels(dataLayer);
    ForOwnRows([&](int firstRow, int endRow) { multiply(out, data, firstRow, endRow); });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Multiply, {layer, dataLayer}));
}

void AddLayers(Engine& e, int layer, int dataLayer)
{
    // A byte sum that wrapped is smaller than either byte: those become 255.
    CombineLayers(e, layer, dataLayer, [](ByteLanes a, ByteLanes b) {
        const ByteLanes sum = a + b;
        return sum | ByteLanes(sum < a);
    });
    Record(e, MakeRecord(Opcode::Add, {layer, dataLayer}));
}

void MaxLayers(Engine& e, int layer, int dataLayer)
{
    CombineLayers(e, layer, dataLayer, [](ByteLanes a, ByteLanes b) { return Max(a, b); });
    Record(e, MakeRecord(Opcode::Max, {layer, dataLayer}));
}

}  // namespace zirvane
