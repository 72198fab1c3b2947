// distort/map_distort.cpp — one channel of a map layer pushes the sample point
// right, one channel of another pushes it down.
#include "distort/distort.h"
#include "distort/sampler.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"

namespace zirvane {

void MapDistort(Engine& e, int layer, int xLayer, int xChannel, int xAmplitude, int yLayer, int yChannel,
                int yAmplitude)
{
    const float kX = float(xAmplitude * 0.00390625);
    const float kY = float(yAmplitude * 0.00390625);
    const int shiftX = ChannelShift(xChannel);
    const int shiftY = ChannelShift(yChannel);
    // The result goes to the scratch buffer and over the target only at the
    // end, so a map that is the target itself is read as it was before.
    const Layer& source = e.pixels(layer);
    const Layer& xMap = e.pixels(xLayer);
    const Layer& yMap = e.pixels(yLayer);
    Layer& out = e.pixels(kScratchA);
    ForLightRowBands([&](int firstRow, int endRow) {
        float u[kSide], v[kSide];
        for (int y = firstRow; y < endRow; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int i = y * kSide + x;
                const float dX = float((xMap[i] >> shiftX) & 255) * kX;
                const float dY = float((yMap[i] >> shiftY) & 255) * kY;
                u[x] = float(x) + dX;
                v[x] = float(y) + dY;
            }
            BilinearSampleRow(source, u, v, &out[y * kSide]);
        }
    });
    CopyLayerInRowBands(out, e.pixels(layer));
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::MapDistort, {layer, xLayer, xChannel, xAmplitude, yLayer, yChannel,
                                              yAmplitude}));
}

}  // namespace zirvane
