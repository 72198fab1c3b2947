// Arbitrary bytes loaded as a texture file, replayed, saved and listed, then
// the last record taken off by the editor from a kept copy, put back, and
// taken off again by a full replay: both must leave the same layers, and
// putting it back the loaded ones. The same bytes render at 512 exactly when
// they load.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/record_walk.h"
#include "engine/formats/listing.h"
#include "engine/formats/texture_file.h"
#include "engine/edit/texture_editor.h"
#include "engine/replay/replay_at.h"
#include "engine/undo/reset_and_undo.h"
#include "fuzz/cheap_records.h"

namespace {

constexpr std::uint8_t kMostRecords = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zirvane::Engine* engine = new zirvane::Engine;  // one engine: state carries over like a session
    zirvane::Engine& e = *engine;
    static zirvane::TextureEditor* editor = new zirvane::TextureEditor(e);
    // Long lists and long repeat counts cost seconds a run under the
    // sanitizers: a file counting more than 4 records is taken as its first
    // 4, which reads the same way, and its repeat counts are capped
    // (cheap_records.h).
    std::vector<std::uint8_t> bytes(data, data + size);
    if (bytes.size() > 3 && bytes[3] > kMostRecords)
        bytes[3] = kMostRecords;
    const std::size_t count = bytes.size() > 3 ? bytes[3] : 0;
    for (std::size_t at = zirvane::kTextureHeaderSize, n = 0; n < count && at + zirvane::kRecordSize <= bytes.size(); ++n) {
        zirvane::fuzzing::CapCostlyBytes(&bytes[at]);
        at += std::size_t(zirvane::RecordLength(bytes[at]));
    }
    const std::span<const std::uint8_t> file(bytes);
    const zirvane::FileReport report = zirvane::LoadTextureBytes(e, file);
    std::string listing;
    (void)zirvane::DumpTexture(file, listing);
    if (zirvane::ReplayTextureAt(file, 512).has_value() != zirvane::CheckTextureBytes(file).ok)
        __builtin_trap();
    if (report.ok) {
        const auto saved = zirvane::TextureFileBytes(e);
        if (!zirvane::CheckTextureBytes(saved).ok)
            __builtin_trap();  // what we save must load
        if (e.FilterCount > 0) {
            const std::array<zirvane::Layer, zirvane::kLayerCount> loaded{e.pixels(0), e.pixels(1), e.pixels(2),
                                                                         e.pixels(3)};
            const zirvane::RecordList whole = zirvane::RecordList::Of(e);
            zirvane::RecordList shorter = whole;
            shorter.remove(shorter.count() - 1);
            editor->SetList(shorter);
            const std::array<zirvane::Layer, zirvane::kLayerCount> undone{e.pixels(0), e.pixels(1), e.pixels(2),
                                                                         e.pixels(3)};
            editor->SetList(whole);
            for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
                if (e.pixels(layer) != loaded[layer])
                    __builtin_trap();
            zirvane::UndoLast(e);
            for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
                if (e.pixels(layer) != undone[layer])
                    __builtin_trap();
        }
    }
    // The counters agree with each other and with the records the list holds.
    if (e.FilterListLength != zirvane::kRecordSize * e.FilterCount + zirvane::kPictureBytes * e.PictureCount)
        __builtin_trap();
    zirvane::RecordWalk walk(std::span(e.FilterList).first(std::size_t(e.FilterListLength)));
    for (int i = 0; i < e.FilterCount; ++i)
        if (!walk.Next())
            __builtin_trap();
    if (walk.offset() != std::size_t(e.FilterListLength))
        __builtin_trap();
    return 0;
}
