// Every operation a texture file can hold: its opcode, what each record byte
// carries, and how replay feeds the bytes to the operation.
#include "engine/dispatch.h"

#include <algorithm>

#include "colour/colour.h"
#include "distort/distort.h"
#include "engine/history.h"
#include "generators/generators.h"
#include "layerops/layerops.h"

namespace zirvane {
namespace {

constexpr ByteKind L = ByteKind::Layer;
constexpr ByteKind C = ByteKind::Channel;
constexpr ByteKind V = ByteKind::Value;
constexpr ByteKind S = ByteKind::Seed;
constexpr ByteKind K = ByteKind::Colour;
constexpr RecordByte _{};

// The block sizes the Sub page offers, and 0, which the operation itself
// turns away; anything else would not tile the lattice.
bool SubplasmaBlockSize(const FilterRecord& r)
{
    const int size = r[3];
    return size == 0 || size == 4 || size == 8 || size == 16 || size == 32 || size == 64 || size == 128;
}

std::uint32_t ColourAt(const FilterRecord& r, int first)
{
    return (std::uint32_t(r[first]) << 16) | (std::uint32_t(r[first + 1]) << 8) | r[first + 2];
}

// clang-format off
constexpr OperationRow kOperations[] = {
    {1, "fractalplasma", "GenerateFractalPlasma",
     {{{"layer", L}, {"channel", C}, _, {"seed", S}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GenerateFractalPlasma(e, r[1], r[2], r[4], r[5], r[6], r[7]); }},
    {2, "plasma", "GeneratePlasma",
     {{{"layer", L}, {"xsines", V}, {"ysines", V}, {"xshift", V}, {"yshift", V}, _, _, {"channel", C}}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GeneratePlasma(e, r[1], r[8], r[2], r[3], r[4], r[5]); }},
    {3, "cells", "GenerateCells",
     {{{"layer", L}, {"channel", C}, {"points", V}, {"strength", V}, {"seed", S}, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GenerateCells(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]); }},
    {4, "envmap", "GenerateEnvmap",
     {{{"layer", L}, {"type", V}, {"channel", C}, {"size", V}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GenerateEnvmap(e, r[1], r[2], r[3], r[4]); }},
    {5, "subplasma", "GenerateSubplasma",
     {{{"layer", L}, {"channel", C}, {"blocksize", V}, {"seed", S}, _, _, _, _}}, SubplasmaBlockSize,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { GenerateSubplasma(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); }},
    {6, "clear", "ClearLayer",
     {{{"layer", L}, _, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ClearLayer(e, r[1]); }},
    {10, "sinedistort", "SineDistort",
     {{{"layer", L}, {"xsines", V}, {"ysines", V}, {"xamp", V}, {"yamp", V}, {"xshift", V}, {"yshift", V}, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { SineDistort(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); }},
    {11, "offset", "OffsetLayer",
     {{{"layer", L}, {"x", V}, {"y", V}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { OffsetLayer(e, r[1], r[2], r[3]); }},
    {12, "twirl", "TwirlLayer",
     {{{"layer", L}, {"amount", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { TwirlLayer(e, r[1], r[2]); }},
    {14, "differenceemboss", "DifferenceEmboss",
     {{{"layer", L}, {"shift", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { DifferenceEmboss(e, r[1], r[2]); }},
    {15, "blur", "BlurLayer",
     {{{"layer", L}, {"passes", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { BlurLayer(e, r[1], r[2]); }},
    {17, "mapdistort", "MapDistort",
     {{{"layer", L}, {"xlayer", L}, {"xchannel", C}, {"xamp", V}, {"ylayer", L}, {"ychannel", C}, {"yamp", V}, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MapDistort(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); }},
    {18, "directionblur", "DirectionBlur",
     {{{"layer", L}, {"datalayer", L}, {"datachannel", C}, {"distance", V}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { DirectionBlur(e, r[1], r[2], r[3], r[4]); }},
    {20, "exchange", "ExchangeChannels",
     {{{"layer", L}, {"channel", C}, {"datalayer", L}, {"datachannel", C}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ExchangeChannels(e, r[1], r[2], r[3], r[4]); }},
    {21, "channeltogrey", "ChannelToGrey",
     {{{"layer", L}, {"channel", C}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ChannelToGrey(e, r[1], r[2]); }},
    {23, "copy", "CopyChannel",
     {{{"layer", L}, {"channel", C}, {"datalayer", L}, {"datachannel", C}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { CopyChannel(e, r[1], r[2], r[3], r[4]); }},
    {24, "mix", "MixLayers",
     {{{"layer", L}, {"layer2", L}, {"amount", V}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MixLayers(e, r[1], r[2], r[3]); }},
    {25, "multiply", "MultiplyLayers",
     {{{"layer", L}, {"datalayer", L}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MultiplyLayers(e, r[1], r[2]); }},
    {26, "add", "AddLayers",
     {{{"layer", L}, {"datalayer", L}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { AddLayers(e, r[1], r[2]); }},
    {27, "max", "MaxLayers",
     {{{"layer", L}, {"datalayer", L}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MaxLayers(e, r[1], r[2]); }},
    {30, "contrast", "ContrastLayer",
     {{{"layer", L}, {"amount", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ContrastLayer(e, r[1], r[2]); }},
    {31, "invert", "InvertLayer",
     {{{"layer", L}, _, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { InvertLayer(e, r[1]); }},
    {32, "shade", "ShadeLayer",
     {{{"layer", L}, {"shadelayer", L}, {"shadechannel", C}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ShadeLayer(e, r[1], r[2], r[3]); }},
    {33, "brightness", "BrightnessLayer",
     {{{"layer", L}, {"amount", V}, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { BrightnessLayer(e, r[1], r[2]); }},
    {34, "sinecolour", "SineColour",
     {{{"layer", L}, {"channel", C}, {"sines", V}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { SineColour(e, r[1], r[2], r[3]); }},
    {35, "scale", "ScaleChannel",
     {{{"layer", L}, {"channel", C}, {"low", V}, {"high", V}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ScaleChannel(e, r[1], r[2], r[3], r[4]); }},
    {36, "hsv", "HsvAdjust",
     {{{"layer", L}, {"hue", V}, {"desaturation", V}, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { HsvAdjust(e, r[1], r[2], r[3]); }},
    {37, "colorize", "ColorizeLayer",
     {{{"layer", L}, {"channel", C}, {"rmin", V}, {"rmax", V}, {"gmin", V}, {"gmax", V}, {"bmin", V}, {"bmax", V}}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { ColorizeLayer(e, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]); }},
    {38, "mixmap", "MixLayersByMap",
     {{{"layer", L}, {"layer2", L}, {"maplayer", L}, {"mapchannel", C}, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { MixLayersByMap(e, r[1], r[2], r[3], r[4]); }},
    {39, "emboss", "EmbossLayer",
     {{{"layer", L}, _, _, _, _, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t*) { EmbossLayer(e, r[1]); }},
    {40, "picture", "GeneratePicture",
     {{{"layer", L}, {"colour0", K}, _, _, {"colour1", K}, _, _, _}}, nullptr,
     [](Engine& e, const FilterRecord& r, const std::uint8_t* picture) {
         e.PictureColour0 = ColourAt(r, 2);
         e.PictureColour1 = ColourAt(r, 5);
         GeneratePicture(e, r[1], picture, e.PictureColour0, e.PictureColour1);
     }},
};
// clang-format on

}  // namespace

std::span<const OperationRow> Operations() { return kOperations; }

const OperationRow* FindOperation(std::uint8_t opcode)
{
    const auto* row = std::find_if(std::begin(kOperations), std::end(kOperations),
                                   [opcode](const OperationRow& r) { return r.opcode == opcode; });
    return row == std::end(kOperations) ? nullptr : row;
}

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

}  // namespace zirvane
