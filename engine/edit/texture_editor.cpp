#include "engine/edit/texture_editor.h"

#include <algorithm>

#include "engine/core/guards.h"
#include "engine/replay/replay.h"

namespace zirvane {
namespace {

// The layers a copy holds, or black; with drawing off nothing is shown.
void StartFrom(Engine& e, const StepCache::Copy* from)
{
    const DrawingOff drawingOff(e);
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (from)
            e.pixels(layer) = *from->layers[std::size_t(layer)];
        else
            BlankLayer(e, layer);
    }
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
    const StepCache::Copy* from = steps_.Nearest(list.count());
    StartFrom(e, from);
    if (from) {
        // What the records before the copy installed, as their replay would.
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

const Engine& TextureEditor::StepLayers(int n)
{
    n = std::clamp(n, 0, e_.FilterCount);
    if (!aside_)
        aside_ = std::make_unique<Engine>();
    Engine& aside = *aside_;
    std::copy_n(e_.FilterList.begin(), e_.FilterListLength, aside.FilterList.begin());
    const StepCache::Copy* from = steps_.Nearest(n);
    StartFrom(aside, from);
    {
        const RecordingGuard recordingOff(aside, false);
        FilterReplayFrom(aside, from ? from->count : 0, from ? from->offset : 0, n);
    }
    return aside;
}

}  // namespace zirvane
