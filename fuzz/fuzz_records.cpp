// Arbitrary records run through the dispatch table, as replay would, on layers
// filled from the input; a picture record carries the 8192 bytes after it.
// Repeat counts are capped (cheap_records.h) and the layers filled from a
// pattern of the input's first 256 bytes, so an input runs in milliseconds.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/guards.h"
#include "engine/core/record_walk.h"
#include "engine/replay/dispatch.h"
#include "engine/undo/reset_and_undo.h"
#include "fuzz/cheap_records.h"

namespace {

// Records run an input: two are enough for one to read what the other wrote,
// and every operation's cost counts twice at most.
constexpr int kMostRecords = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zirvane::Engine* engine = new zirvane::Engine;
    zirvane::Engine& e = *engine;
    zirvane::ResetTexture(e);
    // Layers start from a pattern of the input so data-dependent paths are
    // reached: a row of its first bytes, each row below it that row turned
    // one pixel further (whole rows are copied, far cheaper than pixels).
    for (int layer = 0; layer < zirvane::kLayerCount; ++layer) {
        std::array<std::uint32_t, 2 * zirvane::kSide> row{};
        for (int x = 0; size && x < zirvane::kSide; ++x)
            row[x] = (data[std::size_t(x * 7 + layer) % size] * 0x010305u + std::uint32_t(x) * (layer + 1)) & 0xFFFFFF;
        std::copy_n(row.begin(), zirvane::kSide, row.begin() + zirvane::kSide);
        std::uint32_t* pixels = e.pixels(layer).data();
        for (int y = 0; y < zirvane::kSide; ++y)
            std::copy_n(row.begin() + ((y * (layer + 1)) & 255), zirvane::kSide, pixels + y * zirvane::kSide);
    }
    zirvane::RecordWalk walk({data, size});
    for (int n = 0; n < kMostRecords && walk.Next(); ++n) {
        zirvane::FilterRecord record = walk.record();
        zirvane::fuzzing::CapCostlyBytes(record.data());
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
