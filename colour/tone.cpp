// colour/tone.cpp — invert, contrast and brightness: every colour byte of a
// layer changes by the same rule.
#include <algorithm>

#include "colour/channel_map.h"
#include "colour/colour.h"
#include "engine/core/blend_rows.h"
#include "engine/core/records.h"
#include "engine/core/vector_clones.h"

namespace zirvane {
namespace {

inline void InvertColourBytes(Layer& layer)
{
    for (std::uint32_t& p : layer)
        p ^= 0xFFFFFF;
}

// (v - 128) * a / 32 truncated toward zero; clamping 128 plus that to 1..255
// is the clamp to -127..127 (not -128), so no byte becomes 0. |v - 128| * a
// fits 16 bits.
inline void ContrastBytes(Layer& layer, std::int16_t a)
{
    MapColourBytes(layer, [a](std::int16_t v) {
        const std::int16_t t = std::int16_t(std::int16_t((v - 128) * a) / 32);
        return std::clamp(std::int16_t(128 + t), std::int16_t(1), std::int16_t(255));
    });
}

// Every byte through one blend-table row, in the row's arithmetic form.
inline void BlendBytes(Layer& layer, BlendRow row)
{
    MapColourBytes(layer, [row](std::uint16_t v) { return BlendEntry(row, std::uint8_t(v)); });
}

}  // namespace

void InvertLayer(Engine& e, int layer)
{
    WidestVersion<InvertColourBytes>()(e.pixels(layer));
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Invert, {layer}));
}

void ContrastLayer(Engine& e, int layer, int amount)
{
    WidestVersion<ContrastBytes>()(e.pixels(layer), std::int16_t(amount & 255));
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Contrast, {layer, amount}));
}

void BrightnessLayer(Engine& e, int layer, int amount)
{
    // Rows below 128 darken, rows from 128 lighten; row 128 is the identity.
    WidestVersion<BlendBytes>()(e.pixels(layer), BlendRowOf(amount & 255));
    ShowLayer(e, layer);
    Record(e, MakeRecord(Opcode::Brightness, {layer, amount}));
}

}  // namespace zirvane
