#include "engine/replay/replay_at.h"

#include <algorithm>
#include <memory>

#include "engine/core/guards.h"
#include "engine/core/large_pages.h"
#include "engine/core/record_walk.h"
#include "engine/core/texture_header.h"
#include "engine/replay/replay.h"

namespace zirvane {
namespace {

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

std::optional<LayersAt> ReplayTextureAt(std::span<const std::uint8_t> file, int side)
{
    if (!IsRenderSide(side) || CheckTextureRecords(file) != TextureBytes::Whole)
        return std::nullopt;
    const TextureHeader header = *ReadTextureHeader(file);
    if (side == kSide)
        return ReplayAt256(header);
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
