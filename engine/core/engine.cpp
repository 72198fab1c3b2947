#include "engine/core/engine.h"

#include <algorithm>
#include <new>

namespace zirvane {
namespace {
Outlets gNoOutlets;  // does nothing; holds no state

// `count` black buffers in one block on a cache line.
Layer* NewBuffers(int count)
{
    void* block = ::operator new(std::size_t(count) * sizeof(Layer), std::align_val_t(Engine::kBufferAlignment));
    auto* buffers = static_cast<Layer*>(block);
    for (int b = 0; b < count; ++b)
        new (buffers + b) Layer{};
    return buffers;
}
}  // namespace

void Engine::BlockRelease::operator()(Layer* block) const
{
    ::operator delete(block, std::align_val_t(kBufferAlignment));
}

Engine::Engine() : own_(NewBuffers(kBufferCount)), outlets_(&gNoOutlets)
{
    // The buffers start black and the list empty, as after a reset.
    for (int b = 0; b < kBufferCount; ++b)
        buffers_[b] = own_.get() + b;
}

Engine::Engine(BuffersOnly) : own_(NewBuffers(kBufferCount - kLayerCount)), outlets_(&gNoOutlets)
{
    for (int b = kLayerCount; b < kBufferCount; ++b)
        buffers_[b] = own_.get() + (b - kLayerCount);
}

std::unique_ptr<Engine> Engine::WorkerFor(Engine& layers)
{
    std::unique_ptr<Engine> worker(new Engine(BuffersOnly{}));
    worker->BorrowLayers(layers);
    return worker;
}

void Engine::BorrowLayers(Engine& layers)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        buffers_[layer] = &layers.pixels(layer);
}

std::unique_ptr<Engine> Engine::Over(const OutsideLayers& layers)
{
    std::unique_ptr<Engine> engine(new Engine(BuffersOnly{}));
    engine->PointLayersAt(layers);
    return engine;
}

void Engine::PointLayersAt(const OutsideLayers& layers)
{
    // A Layer is nothing but its 65,536 words, so a run of that many words
    // on a cache line is one.
    static_assert(sizeof(Layer) == kPixels * sizeof(std::uint32_t));
    for (int layer = 0; layer < kLayerCount; ++layer)
        buffers_[layer] = reinterpret_cast<Layer*>(layers[layer]);
}

LayerSet Engine::layers() const
{
    LayerSet set;
    for (int layer = 0; layer < kLayerCount; ++layer)
        set[layer] = &pixels(layer);
    return set;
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
