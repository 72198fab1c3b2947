// Arbitrary nine-byte records run through the dispatch table, as replay would,
// on layers filled from the input; a picture record takes the next 8192 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/formats/picture_file.h"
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
    std::size_t at = 0;
    zirvane::PictureBytes picture{};
    for (int n = 0; n < 4 && at + zirvane::kRecordSize <= size; ++n) {
        zirvane::FilterRecord record;
        std::memcpy(record.data(), data + at, zirvane::kRecordSize);
        at += zirvane::kRecordSize;
        // Previews run on buffer 4: exercise that target too.
        const bool preview = record[1] == 4;
        if (preview)
            record[1] = 0;
        const zirvane::OperationRow* row = zirvane::RunnableRow(record);
        if (!row)
            continue;
        if (preview)
            record[1] = zirvane::kPreviewBuffer;
        if (zirvane::IsPicture(record[0])) {
            const std::size_t take = std::min<std::size_t>(zirvane::kPictureBytes, size - at);
            std::memcpy(picture.data(), data + at, take);
            at += take;
        }
        e.RecordingEnabled = !preview;
        row->run(e, record, zirvane::IsPicture(record[0]) ? picture.data() : nullptr);
        e.RecordingEnabled = true;
    }
    for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
        for (std::uint32_t p : e.pixels(layer))
            if (p > 0xFFFFFF)
                __builtin_trap();  // no operation may leave the top byte set
    return 0;
}
