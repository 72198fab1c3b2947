// layerops/channel_to_grey.cpp — one channel copied into all three: a record
// only texture files hold (no page makes it; replay runs it).
#include "engine/core/records.h"
#include "layerops/layerops.h"

namespace zirvane {

void ChannelToGrey(Engine& e, int layer, int channel)
{
    const int shift = ChannelShift(channel);
    for (std::uint32_t& p : e.pixels(layer))
        p = ((p >> shift) & 255) * 0x010101u;
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::ChannelToGrey, {layer, channel}));
}

}  // namespace zirvane
