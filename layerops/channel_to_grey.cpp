// layerops/channel_to_grey.cpp — one channel copied into all three: a record
// only texture files hold (no page makes it; replay runs it).
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"
#include "layerops/layerops.h"

namespace zirvane {
namespace {

// In the widest vectors, like the tone loops: built only for the default
// 16-byte vectors, the loop ran about 20 % slower or faster as the code
// around it moved, and never near a pass over the layer with wide vectors.
inline void GreyFromChannel(Layer& layer, int shift, int firstRow, int endRow)
{
    for (int i = firstRow * kSide; i < endRow * kSide; ++i)
        layer[i] = ((layer[i] >> shift) & 255) * 0x010101u;
}

}  // namespace

void ChannelToGrey(Engine& e, int layer, int channel)
{
    const auto greyRows = WidestVersion<GreyFromChannel>();
    Layer& pixels = e.pixels(layer);
    const int shift = ChannelShift(channel);
    ForLightRowBands([&](int firstRow, int endRow) { greyRows(pixels, shift, firstRow, endRow); });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::ChannelToGrey, {layer, channel}));
}

}  // namespace zirvane
