// distort/blur.cpp — passes of the five-point kernel: the four edge
// neighbours once, the centre four times, the sum divided by 8 with the
// remainder discarded, over the layer as a torus.
#include <bit>
#include <cstring>
#include <utility>

#include "distort/distort.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

static_assert(std::endian::native == std::endian::little, "the pixel word's bytes are read as B, G, R, 0");

constexpr int kRowBytes = kSide * 4;

// A copy of one row with its last pixel in front and its first behind, so the
// left and right neighbours wrap without a test.
struct PaddedRow {
    std::uint8_t bytes[4 + kRowBytes + 4];
    std::uint8_t* row() { return bytes + 4; }
    // Once row() holds the row.
    void wrapEnds()
    {
        std::memcpy(bytes, bytes + kRowBytes, 4);
        std::memcpy(bytes + 4 + kRowBytes, bytes + 4, 4);
    }
};

// Half of x + y, rounded up: what a byte-wise average instruction computes.
inline std::uint8_t HalfUp(std::uint8_t x, std::uint8_t y) { return std::uint8_t((unsigned(x) + y + 1) >> 1); }

// (left + right + up + down + 4 centre) >> 3 for a byte without leaving 8
// bits. HalfUp(a, b) is (a + b + e) / 2 with e the low bit of a ^ b, so
// halving the side pair, the up-down pair, those two halves and then the
// result with the centre gives h with sum = 8h - (4e4 + 2e3 + e1 + e2), where
// the dropped part is at most 8: the sum divided by 8, rounded down, is h,
// less one when any dropped bit is set. The spare top byte stays 0.
inline std::uint8_t Blurred(std::uint8_t l, std::uint8_t r, std::uint8_t u, std::uint8_t d, std::uint8_t c)
{
    const std::uint8_t sides = HalfUp(l, r), ends = HalfUp(u, d);
    const std::uint8_t edges = HalfUp(sides, ends), all = HalfUp(edges, c);
    const std::uint8_t dropped = ((l ^ r) | (u ^ d) | (sides ^ ends) | (edges ^ c)) & 1;
    return std::uint8_t(all - dropped);
}

// Every byte of a row. The row below is copied into `nextCentre` on the way,
// before it is overwritten in its turn.
inline void BlurRow(const std::uint8_t* ZIRVANE_RESTRICT up, const std::uint8_t* ZIRVANE_RESTRICT centre,
                    const std::uint8_t* ZIRVANE_RESTRICT down, std::uint8_t* ZIRVANE_RESTRICT out,
                    std::uint8_t* ZIRVANE_RESTRICT nextCentre)
{
    for (int i = 0; i < kRowBytes; ++i) {
        out[i] = Blurred(centre[i - 4], centre[i + 4], up[i], down[i], centre[i]);
        nextCentre[i] = down[i];
    }
}

// One row of a pass, out of place.
inline void BlurRowInto(const std::uint8_t* ZIRVANE_RESTRICT up, const std::uint8_t* ZIRVANE_RESTRICT centre,
                        const std::uint8_t* ZIRVANE_RESTRICT down, std::uint8_t* ZIRVANE_RESTRICT out)
{
    for (int i = 0; i < kRowBytes; ++i)
        out[i] = Blurred(centre[i - 4], centre[i + 4], up[i], down[i], centre[i]);
}

// One pass in place: each row is copied before it is overwritten (while the
// row above it is worked out), and rows 0 and 255 are kept for the neighbours
// that wrap.
inline void BlurPass(Layer& layer)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(layer.data());
    std::uint8_t first[kRowBytes], last[kRowBytes];
    std::memcpy(first, bytes, kRowBytes);
    std::memcpy(last, bytes + (kSide - 1) * kRowBytes, kRowBytes);
    PaddedRow rows[3];
    std::memcpy(rows[0].row(), first, kRowBytes);
    rows[0].wrapEnds();
    const std::uint8_t* up = last;
    for (int y = 0; y < kSide; ++y) {
        PaddedRow& centre = rows[y % 3];
        PaddedRow& next = rows[(y + 1) % 3];
        const std::uint8_t* down = y == kSide - 1 ? first : bytes + (y + 1) * kRowBytes;
        BlurRow(up, centre.row(), down, bytes + y * kRowBytes, next.row());
        next.wrapEnds();
        up = centre.row();
    }
}

// One pass from `source` into rows firstRow..endRow-1 of another buffer:
// each row from the rows around it as BlurPass reads them, so a pass may be
// shared out in bands of rows.
inline void BlurPassRows(const Layer& source, Layer& out, int firstRow, int endRow)
{
    const auto* in = reinterpret_cast<const std::uint8_t*>(source.data());
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
    auto row = [in](int y) { return in + ((y + kSide) % kSide) * kRowBytes; };
    PaddedRow rows[2];
    std::memcpy(rows[0].row(), row(firstRow), kRowBytes);
    rows[0].wrapEnds();
    for (int y = firstRow; y < endRow; ++y) {
        PaddedRow& centre = rows[(y - firstRow) & 1];
        PaddedRow& next = rows[(y - firstRow + 1) & 1];
        BlurRow(row(y - 1), centre.row(), row(y + 1), bytes + y * kRowBytes, next.row());
        next.wrapEnds();
    }
}

}  // namespace

void BlurPassRow(const std::uint32_t* up, const std::uint32_t* centre, const std::uint32_t* down, std::uint32_t* out)
{
    PaddedRow padded;
    std::memcpy(padded.row(), centre, kRowBytes);
    padded.wrapEnds();
    WidestVersion<BlurRowInto>()(reinterpret_cast<const std::uint8_t*>(up), padded.row(),
                                 reinterpret_cast<const std::uint8_t*>(down), reinterpret_cast<std::uint8_t*>(out));
}

void BlurPasses(Layer& layer, int passes, const std::function<void(int pass)>& passDone)
{
    const auto blurPass = WidestVersion<BlurPass>();
    for (int pass = 0; pass < passes; ++pass) {
        blurPass(layer);
        if (passDone)
            passDone(pass);
    }
}

void BlurLayer(Engine& e, int layer, int passes)
{
    // A pass count of 0 comes only from a file: the layer stays as it is and
    // the record is kept, so the list reads back the way it was saved.
    if (passes > 0) {
        e.outlets().InnerGaugeRange(0, passes - 1);
        if (LightRowBandsShared()) {
            // Threads are awake: each pass goes from one buffer to the other
            // in bands of rows, and the last back to the layer.
            const auto passRows = WidestVersion<BlurPassRows>();
            Layer* from = &e.pixels(layer);
            Layer* to = &e.pixels(kScratchA);
            for (int pass = 0; pass < passes; ++pass) {
                ForLightRowBands([&](int firstRow, int endRow) { passRows(*from, *to, firstRow, endRow); });
                std::swap(from, to);
                e.outlets().InnerGaugePosition(pass);
            }
            if (from != &e.pixels(layer))
                CopyLayerInRowBands(*from, e.pixels(layer));
        } else {
            BlurPasses(e.pixels(layer), passes, [&e](int pass) { e.outlets().InnerGaugePosition(pass); });
        }
    }
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Blur, {layer, passes}));
}

}  // namespace zirvane
