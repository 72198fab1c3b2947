// colour/tone.cpp — invert, contrast and brightness: every colour byte of a
// layer changes by the same rule.
#include <algorithm>

#include "colour/channel_map.h"
#include "colour/colour.h"
#include "engine/core/blend_rows.h"
#include "engine/core/records.h"
#include "engine/core/row_bands.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

inline void InvertColourBytes(Layer& layer, int firstRow, int endRow)
{
    std::uint32_t* pixels = layer.data();
    for (int i = firstRow * kSide; i < endRow * kSide; ++i)
        pixels[i] ^= 0xFFFFFF;
}

// (v - 128) * a / 32 truncated toward zero; clamping 128 plus that to 1..255
// is the clamp to -127..127 (not -128), so no byte becomes 0. |v - 128| * a
// fits 16 bits.
inline void ContrastBytes(Layer& layer, std::int16_t a, int firstRow, int endRow)
{
    MapColourBytes(layer, [a](std::int16_t v) {
        const std::int16_t t = std::int16_t(std::int16_t((v - 128) * a) / 32);
        return std::clamp(std::int16_t(128 + t), std::int16_t(1), std::int16_t(255));
    }, firstRow, endRow);
}

// Every byte through one blend-table row, in the row's arithmetic form.
inline void BlendBytes(Layer& layer, BlendRow row, int firstRow, int endRow)
{
    MapColourBytes(layer, [row](std::uint16_t v) { return BlendEntry(row, std::uint8_t(v)); }, firstRow, endRow);
}

}  // namespace

void InvertLayer(Engine& e, int layer)
{
    const auto invert = WidestVersion<InvertColourBytes>();
    Layer& pixels = e.pixels(layer);
    ForOwnRows([&](int firstRow, int endRow) { invert(pixels, firstRow, endRow); });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Invert, {layer}));
}

void ContrastLayer(Engine& e, int layer, int amount)
{
    const auto contrast = WidestVersion<ContrastBytes>();
    Layer& pixels = e.pixels(layer);
    ForOwnRows([&](int firstRow, int endRow) { contrast(pixels, std::int16_t(amount & 255), firstRow, endRow); });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Contrast, {layer, amount}));
}

void BrightnessLayer(Engine& e, int layer, int amount)
{
    // Rows below 128 darken, rows from 128 lighten; row 128 is the identity.
    const auto blend = WidestVersion<BlendBytes>();
    Layer& pixels = e.pixels(layer);
    const BlendRow row = BlendRowOf(amount & 255);
    ForOwnRows([&](int firstRow, int endRow) { blend(pixels, row, firstRow, endRow); });
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Brightness, {layer, amount}));
}

}  // namespace zirvane
