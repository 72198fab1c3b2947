#include "engine/edit/texture_editor.h"

#include <algorithm>

#include "engine/core/guards.h"
#include "engine/replay/replay.h"

namespace zirvane {
namespace {

// The layers a copy holds, or black (with drawing off nothing is shown), and
// what the records before it installed and counted, as their replay would.
void StartFrom(Engine& e, const StepCache::Copy* from)
{
    {
        const DrawingOff drawingOff(e);
        for (int layer = 0; layer < kLayerCount; ++layer) {
            if (from)
                e.pixels(layer) = *from->layers[std::size_t(layer)];
            else
                BlankLayer(e, layer);
        }
    }
    if (from) {
        if (from->seed)
            e.GlobalSeed = *from->seed;
        if (from->colours) {
            e.PictureColour0 = (*from->colours)[0];
            e.PictureColour1 = (*from->colours)[1];
        }
    }
    e.FilterCount = from ? from->count : 0;
    e.FilterListLength = from ? from->offset : 0;
    e.PictureCount = from ? from->pictures : 0;
}

}  // namespace

TextureEditor::TextureEditor(Engine& e) : e_(e), steps_(e) {}

TextureEditor::~TextureEditor() = default;

bool TextureEditor::SetList(const RecordList& list)
{
    if (list.count() > kMaxRecords || list.length() > kListCapacity)
        return false;
    Engine& e = e_;
    std::copy(list.bytes().begin(), list.bytes().end(), e.FilterList.begin());
    e.FilterListLength = list.length();
    e.FilterCount = list.count();
    // The copy stands for records the new list begins with, so it comes
    // before the first one that changed.
    StartFrom(e, steps_.Nearest(list.count()));
    if (list.count() == 0) {
        for (int layer = 0; layer < kLayerCount; ++layer)
            ShowLayer(e, layer);
    } else {
        const RecordingGuard recordingOn(e, true);
        FilterReplayFrom(e, e.FilterCount, e.FilterListLength, list.count());
    }
    e.outlets().CountBoxChanged(e.FilterCount);
    return true;
}

Engine& TextureEditor::Aside()
{
    if (!aside_)
        aside_ = std::make_unique<Engine>();
    std::copy_n(e_.FilterList.begin(), e_.FilterListLength, aside_->FilterList.begin());
    return *aside_;
}

const Engine& TextureEditor::StepLayers(int n)
{
    n = std::clamp(n, 0, e_.FilterCount);
    const StepCache::Copy* from = steps_.Nearest(n);
    if (n - (from ? from->count : 0) >= StepCache::kInterval) {
        KeepSteps(n);
        from = steps_.Nearest(n);
    }
    Engine& aside = Aside();
    StartFrom(aside, from);
    {
        const RecordingGuard recordingOff(aside, false);
        FilterReplayFrom(aside, aside.FilterCount, aside.FilterListLength, n);
    }
    return aside;
}

void TextureEditor::KeepSteps(int first)
{
    first = std::clamp(first, 0, e_.FilterCount);
    if (first == e_.FilterCount && steps_.ThumbnailsStanding() == first)
        return;
    Engine& aside = Aside();
    StartFrom(aside, steps_.Nearest(first));
    // Replayed with recording on, the list is rewritten in place and the step
    // cache hears every record, as in a load that takes copies.
    struct Listening {
        Listening(Engine& e, StepCache& steps) : e(e), steps(steps)
        {
            e.appendListener = &steps;
            steps.setCopying(true);
        }
        ~Listening()
        {
            e.appendListener = nullptr;
            steps.setCopying(copying);
        }
        Engine& e;
        StepCache& steps;
        bool copying = steps.copying();
    } listening(aside, steps_);
    const RecordingGuard recordingOn(aside, true);
    FilterReplayFrom(aside, aside.FilterCount, aside.FilterListLength, e_.FilterCount);
}

}  // namespace zirvane
