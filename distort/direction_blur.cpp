// distort/direction_blur.cpp — every pixel becomes the average of samples taken
// every 2 pixels along its own direction, then two blur passes soften it.
#include <cstdint>

#include "distort/distort.h"
#include "engine/core/exact_maths.h"
#include "engine/core/guards.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

// The sine and cosine of every direction, each held in single precision.
struct Directions {
    double sine[256], cosine[256];
};

// Sample k of pixel x lies at column trunc(x + 2k sA) and row trunc(y + 2k
// cA), wrapped; sample 0 is the pixel itself. 2k sA is exact in double (a
// float times a small integer), so adding x is the expression's one rounding,
// and the conversion to int truncates toward zero as it must (-0.5 reads 0,
// -1.5 reads -1). The positions are worked out for the whole row in vector
// lanes, and the samples are read one by one into them (vector gathers were
// slower here).
inline void DirectionRow(const Layer& source, const Layer& data, int shift, const Directions& directions, int y,
                         int distance, std::uint32_t reciprocal, std::uint32_t* out)
{
    double sines[kSide], cosines[kSide];
    for (int x = 0; x < kSide; ++x) {
        const int d = (data[y * kSide + x] >> shift) & 255;
        sines[x] = directions.sine[d];
        cosines[x] = directions.cosine[d];
    }
    // Red and blue share one word: a sum of at most 255 samples of 255 fits
    // the 16 bits each has.
    std::uint32_t redBlue[kSide], green[kSide];
    for (int x = 0; x < kSide; ++x) {
        redBlue[x] = source[y * kSide + x] & 0xFF00FF;
        green[x] = source[y * kSide + x] & 0xFF00;
    }
    int sample[kSide];
    for (int k = 1; k < distance; ++k) {
        const double twoK = 2.0 * k;
        for (int x = 0; x < kSide; ++x) {
            const int sx = int(x + twoK * sines[x]);
            const int sy = int(y + twoK * cosines[x]);
            sample[x] = (sy & 255) * kSide + (sx & 255);
        }
        for (int x = 0; x < kSide; ++x) {
            const std::uint32_t p = source[sample[x]];
            redBlue[x] += p & 0xFF00FF;
            green[x] += p & 0xFF00;
        }
    }
    // Each sum divided by the distance, the fraction dropped: s * ceil(2^31 /
    // n) >> 31 is floor(s / n) exactly for s < 2^16 and n < 2^8, the rounding
    // up adding less than s / 2^31 < 1 / n.
    auto divided = [reciprocal](std::uint32_t s) { return std::uint32_t((std::uint64_t(s) * reciprocal) >> 31); };
    ZIRVANE_INDEPENDENT_ELEMENTS
    for (int x = 0; x < kSide; ++x)
        out[x] = divided(redBlue[x] >> 16) << 16 | divided(green[x] >> 8) << 8 | divided(redBlue[x] & 0xFFFF);
}

// The same for every pass: worked out once, where a pass on the calling
// thread's chain of records would wait for its 256 sines and cosines.
const Directions& TheDirections()
{
    static const Directions directions = [] {
        // The angle and its sine and cosine are held in single precision: for
        // d = 64 the cosine is a tiny negative number, not 0, and that moves
        // samples a row up.
        double alphas[256], sines[256], cosines[256];
        for (int d = 0; d < 256; ++d)
            alphas[d] = double(float(d * 0.02454369260617026));
        maths::SinCosRow(alphas, 256, sines, cosines);
        Directions worked;
        for (int d = 0; d < 256; ++d) {
            worked.sine[d] = double(float(sines[d]));
            worked.cosine[d] = double(float(cosines[d]));
        }
        return worked;
    }();
    return directions;
}

}  // namespace

void DirectionBlurPass(const Layer& source, const Layer& data, int dataChannel, int distance, Layer& out)
{
    const int shift = ChannelShift(dataChannel);
    const Directions& directions = TheDirections();
    const auto directionRow = WidestVersion<DirectionRow>();
    const std::uint32_t reciprocal = std::uint32_t(((std::uint64_t(1) << 31) + distance - 1) / distance);
    // Each pixel reads `distance` samples: the rows are shared out over threads.
    ForRowBands([&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            directionRow(source, data, shift, directions, y, distance, reciprocal, &out[y * kSide]);
    });
}

void DirectionBlur(Engine& e, int layer, int dataLayer, int dataChannel, int distance)
{
    // A distance of 0 comes only from a file: there is nothing to average, so
    // the layer stays as it is and the record is kept.
    if (distance > 0) {
        e.outlets().InnerGaugeRange(0, 255);
        DirectionBlurPass(e.pixels(layer), e.pixels(dataLayer), dataChannel, distance, e.pixels(kScratchA));
        // The rows ran on worker threads, which may not touch the window: the
        // gauge takes the whole pass as one step, at its end.
        e.outlets().InnerGaugePosition(255);
        CopyLayerInRowBands(e.pixels(kScratchA), e.pixels(layer));

        // The blur passes are a step of this operation, not operations of
        // their own: only this operation's record goes into the list.
        const RecordingGuard recordingOff(e, false);
        BlurLayer(e, layer, 2);
    }
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::DirectionBlur, {layer, dataLayer, dataChannel, distance}));
}

}  // namespace zirvane
