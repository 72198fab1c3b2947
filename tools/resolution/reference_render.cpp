// tools/resolution/reference_render.cpp — which definition at N each record
// runs, and a file's records in order.
#include "tools/resolution/reference_render.h"

#include <algorithm>
#include <iterator>

#include "engine/core/record_walk.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"

namespace zirvane {
namespace {

using RunAt = void (*)(LayersAt&, const FilterRecord&, const std::uint8_t*);

// The record bytes as the dispatch table feeds them to the operation at 256.
// A row without a definition of its own (nullptr) runs pixel by pixel.
struct DefinitionRow {
    Opcode opcode;
    RunAt run;
};

// clang-format off
constexpr DefinitionRow kDefinitions[] = {
    {Opcode::FractalPlasma, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { FractalPlasmaAt(t, r[1], r[2], r[4], r[5], r[6], r[7]); }},
    {Opcode::Plasma, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { PlasmaAt(t, r[1], r[8], r[2], r[3], r[4], r[5]); }},
    {Opcode::Cells, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { CellsAt(t, r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]); }},
    {Opcode::Envmap, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { EnvmapAt(t, r[1], r[2], r[3], r[4]); }},
    {Opcode::Subplasma, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { SubplasmaAt(t, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); }},
    {Opcode::Clear, nullptr},
    {Opcode::SineDistort, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { SineDistortAt(t, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); }},
    {Opcode::Offset, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { OffsetAt(t, r[1], r[2], r[3]); }},
    {Opcode::Twirl, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { TwirlAt(t, r[1], r[2]); }},
    {Opcode::DifferenceEmboss, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { DifferenceEmbossAt(t, r[1], r[2]); }},
    {Opcode::Blur, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { BlurAt(t, r[1], r[2]); }},
    {Opcode::MapDistort, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { MapDistortAt(t, r[1], r[2], r[3], r[4], r[5], r[6], r[7]); }},
    {Opcode::DirectionBlur, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { DirectionBlurAt(t, r[1], r[2], r[3], r[4]); }},
    {Opcode::Exchange, nullptr},
    {Opcode::ChannelToGrey, nullptr},
    {Opcode::Copy, nullptr},
    {Opcode::Mix, nullptr},
    {Opcode::Multiply, nullptr},
    {Opcode::Add, nullptr},
    {Opcode::Max, nullptr},
    {Opcode::Contrast, nullptr},
    {Opcode::Invert, nullptr},
    {Opcode::Shade, nullptr},
    {Opcode::Brightness, nullptr},
    {Opcode::SineColour, nullptr},
    {Opcode::Scale, nullptr},
    {Opcode::Hsv, nullptr},
    {Opcode::Colorize, nullptr},
    {Opcode::MixByMap, nullptr},
    {Opcode::Emboss, [](LayersAt& t, const FilterRecord& r, const std::uint8_t*) { EmbossAt(t, r[1]); }},
    {Opcode::Picture, [](LayersAt& t, const FilterRecord& r, const std::uint8_t* picture) {
         auto colour = [&](int first) { return std::uint32_t(r[first]) << 16 | std::uint32_t(r[first + 1]) << 8 | r[first + 2]; };
         PictureAt(t, r[1], picture, colour(2), colour(5));
     }},
};
// clang-format on

const DefinitionRow* RowFor(Opcode opcode)
{
    const auto* row = std::find_if(std::begin(kDefinitions), std::end(kDefinitions),
                                   [opcode](const DefinitionRow& d) { return d.opcode == opcode; });
    return row == std::end(kDefinitions) ? nullptr : row;
}

}  // namespace

bool RendersAt(Opcode opcode) { return RowFor(opcode) != nullptr; }

bool HasSpatialDefinition(Opcode opcode)
{
    const DefinitionRow* row = RowFor(opcode);
    return row && row->run;
}

void RunRecordAt(LayersAt& t, const FilterRecord& record, const std::uint8_t* picture)
{
    const DefinitionRow* row = RowFor(Opcode(record[0]));
    if (row && row->run) {
        row->run(t, record, picture);
        return;
    }
    const OperationRow* operation = FindOperation(record[0]);
    PerPixelAt(t, [&](Engine& e) { operation->run(e, record, picture); });
}

std::optional<LayersAt> RenderTextureAt(std::span<const std::uint8_t> file, int side)
{
    if (!IsRenderSide(side) || !CheckTextureBytes(file).ok)
        return std::nullopt;
    const std::optional<TextureHeader> header = ReadTextureHeader(file);
    LayersAt t(side);
    RecordWalk walk(header->body);
    for (int i = 0; i < header->count && walk.Next(); ++i)
        if (RunnableRow(walk.record()))
            RunRecordAt(t, walk.record(), walk.picture());
    return t;
}

}  // namespace zirvane
