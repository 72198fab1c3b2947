// Arbitrary records run through the dispatch table, as replay would, on layers
// filled from the input; a picture record carries the 8192 bytes after it.
#include <cstddef>
#include <cstdint>

#include "engine/core/guards.h"
#include "engine/core/record_walk.h"
#include "engine/replay/dispatch.h"
#include "engine/undo/reset_and_undo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zirvane::Engine* engine = new zirvane::Engine;
    zirvane::Engine& e = *engine;
    zirvane::ResetTexture(e);
    // Layers start from a pattern of the input so data-dependent paths are reached.
    for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
        for (int i = 0; i < zirvane::kPixels; ++i)
            e.pixels(layer)[i] = size ? (data[(i * 7 + layer) % size] * 0x010305u + std::uint32_t(i) * layer) & 0xFFFFFF : 0;
    zirvane::RecordWalk walk({data, size});
    for (int n = 0; n < 4 && walk.Next(); ++n) {
        zirvane::FilterRecord record = walk.record();
        // Previews run on buffer 4: exercise that target too.
        const bool preview = record[1] == 4;
        if (preview)
            record[1] = 0;
        const zirvane::OperationRow* row = zirvane::RunnableRow(record);
        if (!row)
            continue;
        if (preview)
            record[1] = zirvane::kPreviewBuffer;
        const zirvane::RecordingGuard recording(e, !preview);
        row->run(e, record, walk.picture());
    }
    for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
        for (std::uint32_t p : e.pixels(layer))
            if (p > 0xFFFFFF)
                __builtin_trap();  // no operation may leave the top byte set
    return 0;
}
