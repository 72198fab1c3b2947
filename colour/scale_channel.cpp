// colour/scale_channel.cpp — one channel remapped linearly from 0..255 onto low..high.
#include "colour/channel_map.h"
#include "colour/colour.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

inline void ScaleBytes(Layer& layer, int channel, LinearRamp ramp, int firstRow, int endRow)
{
    MapChannel(layer, channel, ramp, firstRow, endRow);
}

}  // namespace

void ScaleChannel(Engine& e, int layer, int channel, int low, int high)
{
    low &= 255;
    high &= 255;
    // low + v (high - low) / 256 in single precision is exact and never
    // negative, so it truncates to the ramp's integer quotient. A zero span
    // would be taken as 1, whose fraction never reaches a level; the ramp
    // gives low either way. The divisor is 256, so 255 lands one below high
    // when high > low and on high when high < low.
    const LinearRamp ramp(low, high);
    const auto scale = WidestVersion<ScaleBytes>();
    Layer& pixels = e.pixels(layer);
    ForOwnRows([&](int firstRow, int endRow) { scale(pixels, channel, ramp, firstRow, endRow); });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Scale, {layer, channel, low, high}));
}

}  // namespace zirvane
