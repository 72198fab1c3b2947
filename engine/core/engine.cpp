#include "engine/core/engine.h"

#include <algorithm>

namespace zirvane {
namespace {
Outlets gNoOutlets;  // does nothing; holds no state
}

Engine::Engine()
    : buffers_(std::make_unique<BufferBlock>()), outlets_(&gNoOutlets)
{
    // The buffers start black and the list empty, as after a reset.
}

void Engine::setOutlets(Outlets* outlets) { outlets_ = outlets ? outlets : &gNoOutlets; }

void ShowLayer(Engine& e, int index)
{
    if (index < 0 || index >= kLayerCount || !e.DrawingEnabled)
        return;
    e.outlets().LayerShown(index, e.pixels(index));
}

void BlankLayer(Engine& e, int index)
{
    e.pixels(index).fill(0);
    ShowLayer(e, index);
}

void CopyToPreview(Engine& e, int layer) { e.pixels(kPreviewBuffer) = e.pixels(layer); }

}  // namespace zirvane
