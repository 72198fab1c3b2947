#include "engine/replay/replay_at.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/core/guards.h"
#include "engine/core/large_pages.h"
#include "engine/core/record_walk.h"
#include "engine/core/texture_header.h"
#include "engine/replay/replay.h"

namespace zirvane {
namespace {

// The operations that read other pixels than the one they write, or whose
// lattices, distances and shifts are in texels: each needs a runAt of its
// own, and until its row has one a render above 256 is refused rather than
// cut into chunks that would show the seams.
constexpr Opcode kSpatial[] = {
    Opcode::FractalPlasma, Opcode::Plasma, Opcode::Cells,     Opcode::Envmap,     Opcode::Subplasma,
    Opcode::SineDistort,   Opcode::Offset, Opcode::Twirl,     Opcode::DifferenceEmboss, Opcode::Blur,
    Opcode::MapDistort,    Opcode::DirectionBlur, Opcode::Emboss, Opcode::Picture,
};

bool MissingAt(const OperationRow& row)
{
    return !row.runAt && std::find(std::begin(kSpatial), std::end(kSpatial), row.opcode) != std::end(kSpatial);
}

// The first record a load runs whose row cannot run at side N yet.
const OperationRow* FirstMissing(const TextureHeader& header)
{
    RecordWalk walk(header.body);
    for (int i = 0; i < header.count && walk.Next(); ++i)
        if (const OperationRow* row = RunnableRow(walk.record()); row && MissingAt(*row))
            return row;
    return nullptr;
}

LayersAt ReplayAt256(const TextureHeader& header)
{
    const auto engine = std::make_unique<Engine>();  // its list alone is 64 KiB: not on the stack
    Engine& e = *engine;
    std::copy(header.body.begin(), header.body.end(), e.FilterList.begin());
    const RecordingGuard recordingOff(e, false);
    FilterReplay(e, header.count);
    LayersAt layers(kSide);
    for (int layer = 0; layer < kLayerCount; ++layer)
        std::copy(e.pixels(layer).begin(), e.pixels(layer).end(), layers.pixels(layer));
    return layers;
}

}  // namespace

void RunRowAt(LayersAt& layers, Engine& chunks, const OperationRow& row, const FilterRecord& record,
                 const std::uint8_t* picture)
{
    if (row.runAt) {
        row.runAt(layers, record, picture);
        return;
    }
    const RecordingGuard recordingOff(chunks, false);
    const DrawingOff drawingOff(chunks);
    const std::size_t count = layers.count() / std::size_t(kPixels);
    for (std::size_t c = 0; c < count; ++c) {
        Engine::OutsideLayers chunk;
        for (int layer = 0; layer < kLayerCount; ++layer)
            chunk[std::size_t(layer)] = layers.pixels(layer) + c * std::size_t(kPixels);
        chunks.PointLayersAt(chunk);
        row.run(chunks, record, picture);
    }
}

std::optional<std::string> RefusalAt(std::span<const std::uint8_t> file, int side)
{
    if (side == kSide || !IsRenderSide(side))
        return std::nullopt;
    const auto header = ReadTextureHeader(file);
    if (!header || CheckTextureRecords(file) != TextureBytes::Whole)
        return std::nullopt;
    if (const OperationRow* row = FirstMissing(*header))
        return std::string("The ") + row->name + " operation cannot render at " + std::to_string(side) +
               " pixels yet: only at 256";
    return std::nullopt;
}

std::optional<LayersAt> ReplayTextureAt(std::span<const std::uint8_t> file, int side)
{
    if (!IsRenderSide(side) || CheckTextureRecords(file) != TextureBytes::Whole)
        return std::nullopt;
    const TextureHeader header = *ReadTextureHeader(file);
    if (side == kSide)
        return ReplayAt256(header);
    if (FirstMissing(header))
        return std::nullopt;
    LayersAt layers(side);
    Engine::OutsideLayers first;
    for (int layer = 0; layer < kLayerCount; ++layer)
        first[std::size_t(layer)] = layers.pixels(layer);
    const std::unique_ptr<Engine> chunks = Engine::Over(first);
    RecordWalk walk(header.body);
    for (int i = 0; i < header.count && walk.Next(); ++i)
        if (const OperationRow* row = RunnableRow(walk.record()))
            RunRowAt(layers, *chunks, *row, walk.record(), walk.picture());
    ReleaseSparePixels();
    return layers;
}

}  // namespace zirvane
