// distort/sine_distort.cpp — the horizontal source position moves with a sine
// of the row, the vertical one with a cosine of the column.
#include <cmath>

#include "distort/distort.h"
#include "distort/sampler.h"
#include "engine/core/exact_maths.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"

namespace zirvane {

void SineDistort(Engine& e, int layer, int xSines, int ySines, int xAmplitude, int yAmplitude, int xShift,
                 int yShift)
{
    constexpr double kPi = 3.141592653589793;
    // The frequencies are held in single precision; the waves are formed in
    // double from them, and only the sample position is rounded to single.
    const float fX = float(2.0 * xSines * kPi * 0.00390625);
    const float fY = float(2.0 * ySines * kPi * 0.00390625);
    double columnWave[kSide], rowWave[kSide], columnArguments[kSide], rowArguments[kSide];
    for (int i = 0; i < kSide; ++i) {
        columnArguments[i] = double(i + yShift) * double(fY);
        rowArguments[i] = double(i + xShift) * double(fX);
    }
    maths::SinCosRow(columnArguments, kSide, nullptr, columnWave);
    maths::SinCosRow(rowArguments, kSide, rowWave, nullptr);
    for (int i = 0; i < kSide; ++i) {
        columnWave[i] *= yAmplitude;
        rowWave[i] *= xAmplitude;
    }

    const Layer& source = e.pixels(layer);
    Layer& out = e.pixels(kScratchA);
    ForLightRowBands([&](int firstRow, int endRow) {
        float u[kSide], v[kSide];
        for (int y = firstRow; y < endRow; ++y) {
            for (int x = 0; x < kSide; ++x) {
                u[x] = float(x + rowWave[y]);
                v[x] = float(y + columnWave[x]);
            }
            BilinearSampleRow(source, u, v, &out[y * kSide]);
        }
    });
    CopyLayerInRowBands(out, e.pixels(layer));
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::SineDistort, {layer, xSines, ySines, xAmplitude, yAmplitude, xShift,
                                               yShift}));
}

}  // namespace zirvane
