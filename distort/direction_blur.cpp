// distort/direction_blur.cpp — every pixel becomes the average of samples taken
// every 2 pixels along its own direction, then two blur passes soften it.
#include <cmath>
#include <vector>

#include "distort/distort.h"
#include "engine/core/exact_maths.h"
#include "engine/core/guards.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"

namespace zirvane {
namespace {

// The whole-pixel steps of one direction. The sample position x + 2k * sA is
// formed in double from the single-precision sine and truncated toward zero;
// for a whole x that is x + floor(2k * sA) while that is not negative and
// x + ceil(2k * sA) below 0 (-0.5 reads 0, -1.5 reads -1).
struct Step {
    std::int16_t floorX, ceilX, floorY, ceilY;
};

int TruncatedStep(int position, int floorStep, int ceilStep)
{
    return (position + floorStep >= 0 ? position + floorStep : position + ceilStep) & 255;
}

}  // namespace

void DirectionBlur(Engine& e, int layer, int dataLayer, int dataChannel, int distance)
{
    // A distance of 0 comes only from a file: there is nothing to average, so
    // the layer stays as it is and the record is kept.
    if (distance > 0) {
        e.outlets().InnerGaugeRange(0, 255);
        const int shift = ChannelShift(dataChannel);
        // The angle and its sine and cosine are held in single precision: for
        // d = 64 the cosine is a tiny negative number, not 0, and that moves
        // samples a row up.
        std::vector<Step> steps(std::size_t(256) * distance);
        double alphas[256], sines[256], cosines[256];
        for (int d = 0; d < 256; ++d)
            alphas[d] = double(float(d * 0.02454369260617026));
        maths::SinCosRow(alphas, 256, sines, cosines);
        for (int d = 0; d < 256; ++d) {
            const float sA = float(sines[d]);
            const float cA = float(cosines[d]);
            for (int k = 0; k < distance; ++k) {
                const double stepX = 2.0 * k * double(sA);
                const double stepY = 2.0 * k * double(cA);
                steps[std::size_t(d) * distance + k] = {
                    std::int16_t(std::floor(stepX)), std::int16_t(std::ceil(stepX)),
                    std::int16_t(std::floor(stepY)), std::int16_t(std::ceil(stepY))};
            }
        }
        const Layer& source = e.pixels(layer);
        const Layer& data = e.pixels(dataLayer);
        Layer& out = e.pixels(kScratchA);
        // A step is never more than 2k back (|sA|, |cA| <= 1), so from this
        // column and row on, x + floor(2k sA) is never negative and the
        // truncation is the floor.
        const int margin = 2 * (distance - 1);
        // Each pixel reads `distance` samples: the rows are shared out over threads.
        ForRowBands([&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    const Step* s = &steps[((data[y * kSide + x] >> shift) & 255) * std::size_t(distance)];
                    // Red and blue share one word: a sum of at most 255 samples of
                    // 255 fits the 16 bits each has.
                    std::uint32_t redBlue = 0, green = 0;
                    if (x >= margin && y >= margin) {
                        for (int k = 0; k < distance; ++k) {
                            const std::uint32_t p = source[((y + s[k].floorY) & 255) * kSide + ((x + s[k].floorX) & 255)];
                            redBlue += p & 0xFF00FF;
                            green += p & 0xFF00;
                        }
                    } else {
                        for (int k = 0; k < distance; ++k) {
                            const int sx = TruncatedStep(x, s[k].floorX, s[k].ceilX);
                            const int sy = TruncatedStep(y, s[k].floorY, s[k].ceilY);
                            const std::uint32_t p = source[sy * kSide + sx];
                            redBlue += p & 0xFF00FF;
                            green += p & 0xFF00;
                        }
                    }
                    const std::uint32_t n = std::uint32_t(distance);
                    out[y * kSide + x] =
                        (((redBlue >> 16) / n) << 16) | (((green >> 8) / n) << 8) | ((redBlue & 0xFFFF) / n);
                }
            }
        });
        // The rows ran on worker threads, which may not touch the window: the
        // gauge takes the whole pass as one step, at its end.
        e.outlets().InnerGaugePosition(255);
        e.pixels(layer) = out;

        // The blur passes are a step of this operation, not operations of
        // their own: only this operation's record goes into the list.
        const RecordingGuard recordingOff(e, false);
        BlurLayer(e, layer, 2);
    }
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::DirectionBlur, {layer, dataLayer, dataChannel, distance}));
}

}  // namespace zirvane
