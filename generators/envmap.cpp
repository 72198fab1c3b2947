// generators/envmap.cpp — a round light spot on (128, 128), 255 at the centre
// and falling off linearly: grey over the whole pixel, or one channel with a
// slope set by the size.
#include <cmath>
#include <cstdlib>

#include "engine/core/kept_tables.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "generators/generators.h"
#include "generators/radial.h"

namespace zirvane {
namespace {

// Rows firstRow..endRow-1 from the spot's rows.
void EnvmapRows(const RadialRows& spot, int type, int shift, std::uint32_t mask, std::uint32_t* out, int firstRow,
                int endRow)
{
    for (int y = firstRow; y < endRow; ++y) {
        const std::uint8_t* v = spot[std::abs(y - 128)].data();
        std::uint32_t* row = out + y * kSide;
        if (type == 0)
            for (int x = 0; x < kSide; ++x)
                row[x] = v[x] * 0x010101u;
        else
            for (int x = 0; x < kSide; ++x)
                row[x] = (row[x] & mask) | (std::uint32_t(v[x]) << shift);
    }
}

// The spot of a slope (type 0's, or type 1's for a size), kept: most of an
// envmap is working it out.
KeptTables<int, RadialRows, 8>& Spots()
{
    static KeptTables<int, RadialRows, 8> spots;
    return spots;
}

}  // namespace

void GenerateEnvmap(Engine& e, int layer, int type, int channel, int size)
{
    Layer& out = e.pixels(layer);
    // Only types 0 and 1 draw; another type, possible only in a record, leaves
    // the pixels as they are but is still shown and recorded.
    if (type == 0 || type == 1) {
        // The slope is held in single precision: size 128 gives 1.2999999523162842, not 1.3.
        const float k = type == 0 ? 1.0f : float(double(size) / 256 + 0.8);
        const double slope = double(k) * 2;
        // The square root, the product with the positive slope and the
        // difference are each rounded to nearest, so the spot never rises
        // with the distance: from its first 0 on a row the row is black, and
        // those square roots are not taken.
        const int slopeKey = type == 0 ? -1 : size;
        const std::shared_ptr<const RadialRows> spot = Spots().FindOrMake(slopeKey, [slope] {
            return std::shared_ptr<RadialRows>(MakeRadialRows(
                [slope](int squaredDistance) {
                    const int v = int(255 - std::sqrt(double(squaredDistance)) * slope);
                    return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
                },
                true));
        });
        const int shift = ChannelShift(channel);
        const std::uint32_t mask = ChannelMask(channel);
        ForLightRowBands(
            [&](int firstRow, int endRow) { EnvmapRows(*spot, type, shift, mask, out.data(), firstRow, endRow); });
    }

    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Envmap, {layer, type, channel, size}));
}

}  // namespace zirvane
