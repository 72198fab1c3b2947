// Edits of any step of a texture: the engine's list becomes another list and
// the layers are rebuilt from the nearest kept copy at or before the first
// record that changed, with recording on, so that every record is rewritten in
// place as a load rewrites it. Whatever the list becomes, the layers, the list,
// the counters, the seed and the picture colours are what a load of the same
// bytes leaves in this engine.
#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "engine/edit/record_list.h"
#include "engine/edit/step_cache.h"

namespace zirvane {

class TextureEditor {
public:
    // Takes the engine's recorder for its step cache until destroyed.
    explicit TextureEditor(Engine& e);
    ~TextureEditor();
    TextureEditor(const TextureEditor&) = delete;
    TextureEditor& operator=(const TextureEditor&) = delete;

    // The engine's list becomes `list` and the layers are rebuilt and shown;
    // the count box and the gauge follow as in a load. False, with nothing
    // changed, for a list past the engine's limits.
    bool SetList(const RecordList& list);
    // An engine aside whose four layers are as they stood right after the
    // list's first n steps (0 to the count); the editor's engine is not touched.
    // Without a copy near step n, the copies are taken first (KeepSteps).
    const Engine& StepLayers(int n);
    // Takes the pictures and copies the steps from step `first` on lack, as
    // their replay takes them: replays on the engine aside from the nearest
    // copy at or before `first` (or from black) to the end of the list.
    void KeepSteps(int first);

    StepCache& steps() { return steps_; }
    const StepCache& steps() const { return steps_; }

private:
    // The engine aside, made at its first use, with the editor's list.
    Engine& Aside();

    Engine& e_;
    StepCache steps_;
    // Where StepLayers and KeepSteps replay.
    std::unique_ptr<Engine> aside_;
};

}  // namespace zirvane
