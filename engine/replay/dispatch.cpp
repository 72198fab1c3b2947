// Every operation a texture file can hold: its opcode, what each record byte
// carries, and how replay feeds the bytes to the operation.
#include "engine/replay/dispatch.h"

#include <algorithm>

#include "colour/colour.h"
#include "colour/colour_at.h"
#include "distort/distort.h"
#include "distort/distort_at.h"
#include "engine/core/clear_layer.h"
#include "generators/generators.h"
#include "generators/generators_at.h"
#include "layerops/layerops.h"
#include "layerops/layerops_at.h"

namespace zirvane {
namespace {

constexpr ByteKind L = ByteKind::Layer;
constexpr ByteKind C = ByteKind::Channel;
constexpr ByteKind V = ByteKind::Value;
constexpr ByteKind S = ByteKind::Seed;
constexpr ByteKind K = ByteKind::Colour;
constexpr RecordByte _{};
constexpr bool kRowsAlone = true;

// Every power of two up to 128 (the Sub page offers 4 to 128; 1 and 2 tile
// the lattice as well), and 0, which the operation itself turns away. Any
// other size is skipped: the lattice's bit masks only work for powers of two,
// and with another size they would read lattice points that were never set.
bool SubplasmaBlockSize(const FilterRecord& r)
{
    const int size = r[3];
    return size == 0 || (size <= 128 && (size & (size - 1)) == 0);
}

const char* SubplasmaVanishes(const FilterRecord& r) { return r[3] == 0 ? "block size 0 draws nothing" : nullptr; }

std::uint32_t ColourAt(const FilterRecord& r, int first)
{
    return (std::uint32_t(r[first]) << 16) | (std::uint32_t(r[first + 1]) << 8) | r[first + 2];
}

// clang-format off
constexpr OperationRow kOperations[] = {
    {Opcode::FractalPlasma, "fractalplasma",
     {{{"layer", L}, {"channel", C}, _, {"seed", S}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GenerateFractalPlasma(e, r[1], r[2], r[4], r[5], r[6], r[7]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { GenerateFractalPlasmaAt(t, r[1], r[2], r[4], r[5], r[6], r[7]); }},
    {Opcode::Plasma, "plasma",
     {{{"layer", L}, {"xsines", V}, {"ysines", V}, {"xshift", V}, {"yshift", V}, _, _, {"channel", C}}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GeneratePlasma(e, r[1], r[8], r[2], r[3], r[4], r[5]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { GeneratePlasmaAt(t, r[1], r[8], r[2], r[3], r[4], r[5]); },
     nullptr, 0b1, kRowsAlone},
    {Opcode::Cells, "cells",
     {{{"layer", L}, {"channel", C}, {"points", V}, {"strength", V}, {"seed", S}, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GenerateCells(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { GenerateCellsAt(t, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]); }},
    {Opcode::Envmap, "envmap",
     {{{"layer", L}, {"type", V}, {"channel", C}, {"size", V}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GenerateEnvmap(e, r[1], r[2], r[3], r[4]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { GenerateEnvmapAt(t, r[1], r[2], r[3], r[4]); }},
    {Opcode::Subplasma, "subplasma",
     {{{"layer", L}, {"channel", C}, {"blocksize", V}, {"seed", S}, _, _, _, _}}, SubplasmaBlockSize,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GenerateSubplasma(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { GenerateSubplasmaAt(t, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); },
     SubplasmaVanishes},
    {Opcode::Clear, "clear",
     {{{"layer", L}, _, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ClearLayer(e, r[1]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::SineDistort, "sinedistort",
     {{{"layer", L}, {"xsines", V}, {"ysines", V}, {"xamp", V}, {"yamp", V}, {"xshift", V}, {"yshift", V}, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { SineDistort(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { SineDistortLayerAt(t, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); }},
    {Opcode::Offset, "offset",
     {{{"layer", L}, {"x", V}, {"y", V}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { OffsetLayer(e, r[1], r[2], r[3]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { OffsetLayerAt(t, r[1], r[2], r[3]); }},
    {Opcode::Twirl, "twirl",
     {{{"layer", L}, {"amount", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { TwirlLayer(e, r[1], r[2]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { TwirlLayerAt(t, r[1], r[2]); }},
    {Opcode::DifferenceEmboss, "differenceemboss",
     {{{"layer", L}, {"shift", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { DifferenceEmboss(e, r[1], r[2]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { DifferenceEmbossLayerAt(t, r[1], r[2]); }},
    {Opcode::Blur, "blur",
     {{{"layer", L}, {"passes", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { BlurLayer(e, r[1], r[2]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { BlurLayerAt(t, r[1], r[2]); }},
    {Opcode::MapDistort, "mapdistort",
     {{{"layer", L}, {"xlayer", L}, {"xchannel", C}, {"xamp", V}, {"ylayer", L}, {"ychannel", C}, {"yamp", V}, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MapDistort(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { MapDistortLayerAt(t, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); }},
    {Opcode::DirectionBlur, "directionblur",
     {{{"layer", L}, {"datalayer", L}, {"datachannel", C}, {"distance", V}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { DirectionBlur(e, r[1], r[2], r[3], r[4]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { DirectionBlurLayerAt(t, r[1], r[2], r[3], r[4]); }},
    {Opcode::Exchange, "exchange",
     {{{"layer", L}, {"channel", C}, {"datalayer", L}, {"datachannel", C}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ExchangeChannels(e, r[1], r[2], r[3], r[4]); },
     nullptr, nullptr, 0b101, kRowsAlone},
    {Opcode::ChannelToGrey, "channeltogrey",
     {{{"layer", L}, {"channel", C}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ChannelToGrey(e, r[1], r[2]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Copy, "copy",
     {{{"layer", L}, {"channel", C}, {"datalayer", L}, {"datachannel", C}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { CopyChannel(e, r[1], r[2], r[3], r[4]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Mix, "mix",
     {{{"layer", L}, {"layer2", L}, {"amount", V}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MixLayers(e, r[1], r[2], r[3]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Multiply, "multiply",
     {{{"layer", L}, {"datalayer", L}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MultiplyLayers(e, r[1], r[2]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Add, "add",
     {{{"layer", L}, {"datalayer", L}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { AddLayers(e, r[1], r[2]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Max, "max",
     {{{"layer", L}, {"datalayer", L}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MaxLayers(e, r[1], r[2]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Contrast, "contrast",
     {{{"layer", L}, {"amount", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ContrastLayer(e, r[1], r[2]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Invert, "invert",
     {{{"layer", L}, _, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { InvertLayer(e, r[1]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Shade, "shade",
     {{{"layer", L}, {"shadelayer", L}, {"shadechannel", C}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ShadeLayer(e, r[1], r[2], r[3]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Brightness, "brightness",
     {{{"layer", L}, {"amount", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { BrightnessLayer(e, r[1], r[2]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::SineColour, "sinecolour",
     {{{"layer", L}, {"channel", C}, {"sines", V}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { SineColour(e, r[1], r[2], r[3]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Scale, "scale",
     {{{"layer", L}, {"channel", C}, {"low", V}, {"high", V}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ScaleChannel(e, r[1], r[2], r[3], r[4]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Hsv, "hsv",
     {{{"layer", L}, {"hue", V}, {"desaturation", V}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { HsvAdjust(e, r[1], r[2], r[3]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Colorize, "colorize",
     {{{"layer", L}, {"channel", C}, {"rmin", V}, {"rmax", V}, {"gmin", V}, {"gmax", V}, {"bmin", V}, {"bmax", V}}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ColorizeLayer(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::MixByMap, "mixmap",
     {{{"layer", L}, {"layer2", L}, {"maplayer", L}, {"mapchannel", C}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MixLayersByMap(e, r[1], r[2], r[3], r[4]); },
     nullptr, nullptr, 0b1, kRowsAlone},
    {Opcode::Emboss, "emboss",
     {{{"layer", L}, _, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { EmbossLayer(e, r[1]); },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { EmbossLayerAt(t, r[1]); }},
    {Opcode::Picture, "picture",
     {{{"layer", L}, {"colour0", K}, _, _, {"colour1", K}, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t* picture) {
         e.PictureColour0 = ColourAt(r, 2);
         e.PictureColour1 = ColourAt(r, 5);
         GeneratePicture(e, r[1], picture, e.PictureColour0, e.PictureColour1);
     },
     [](LayersAt& t, const FilterRecord& r, const std::uint8_t* picture) {
         GeneratePictureAt(t, r[1], picture, ColourAt(r, 2), ColourAt(r, 5));
     }},
};
// clang-format on

}  // namespace

std::span<const OperationRow> Operations() { return kOperations; }

const OperationRow* FindOperation(std::uint8_t opcode)
{
    const auto* row = std::find_if(std::begin(kOperations), std::end(kOperations),
                                   [opcode](const OperationRow& r) { return OpcodeByte(r.opcode) == opcode; });
    return row == std::end(kOperations) ? nullptr : row;
}

const char* VanishingNote(const FilterRecord& record)
{
    const OperationRow* row = RunnableRow(record);
    return row && row->vanishes ? row->vanishes(record) : nullptr;
}

const OperationRow& OperationFor(Opcode opcode) { return *FindOperation(OpcodeByte(opcode)); }

const OperationRow* RunnableRow(const FilterRecord& record)
{
    const OperationRow* row = FindOperation(record[0]);
    if (!row)
        return nullptr;
    for (int b = 0; b < 8; ++b) {
        const int value = record[b + 1];
        if (row->bytes[b].kind == ByteKind::Layer && value >= kLayerCount)
            return nullptr;
        if (row->bytes[b].kind == ByteKind::Channel && value > 2)
            return nullptr;
    }
    if (row->accepts && !row->accepts(record))
        return nullptr;
    return row;
}

LayersUsed LayersOf(const OperationRow& row, const FilterRecord& record)
{
    LayersUsed used;
    for (int b = 0; b < 8; ++b) {
        if (row.bytes[b].kind != ByteKind::Layer)
            continue;
        const auto layer = std::uint8_t(1u << (record[b + 1] & (kLayerCount - 1)));
        used.reads |= layer;
        if (row.writtenBytes & (1u << b))
            used.writes |= layer;
    }
    return used;
}

std::uint32_t SeedOf(const OperationRow& row, const FilterRecord& record)
{
    // The first of four bytes, most significant first, all within bytes 1-8.
    for (int b = 0; b + 4 <= 8; ++b)
        if (row.bytes[b].kind == ByteKind::Seed)
            return std::uint32_t(record[b + 1]) << 24 | std::uint32_t(record[b + 2]) << 16 |
                   std::uint32_t(record[b + 3]) << 8 | record[b + 4];
    return 0;
}

}  // namespace zirvane
