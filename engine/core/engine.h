// The state of one texture session: the pixel buffers, the filter list with
// its counters and flags, the seed and the picture colours. The window owns
// one Engine; the command line, the library and the tests make their own, as
// many as they need.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/opcodes.h"

namespace zirvane {

inline constexpr int kSide = 256;
inline constexpr int kPixels = kSide * kSide;

// Buffer indices: 0-3 the user's layers, then the preview target and a
// scratch buffer. The design's second scratch buffer, ScratchB (6), is not
// held: fractal plasma, its only user, builds its octaves in rows of its own.
inline constexpr int kLayerCount = 4;
inline constexpr int kPreviewBuffer = 4;
inline constexpr int kScratchA = 5;
inline constexpr int kBufferCount = 6;

inline constexpr int kRecordSize = 9;
inline constexpr int kPictureBytes = 8192;
inline constexpr int kListCapacity = 65536;
inline constexpr int kMaxRecords = 255;  // the file's count byte holds no more

using Layer = std::array<std::uint32_t, kPixels>;
using FilterRecord = std::array<std::uint8_t, kRecordSize>;

// Where the engine reaches a window. Every outlet does nothing by default, so
// the command line, the tests and the library run without one.
class Outlets {
public:
    virtual ~Outlets() = default;
    // A layer view was refreshed from its pixels (index 0-3).
    virtual void LayerShown(int /*layer*/, const Layer& /*pixels*/) {}
    // The count box shows this number.
    virtual void CountBoxChanged(int /*count*/) {}
    // The replay gauge (CGauge1).
    virtual void ReplayGaugeRange(int /*min*/, int /*max*/) {}
    virtual void ReplayGaugePosition(int /*position*/) {}
    // The gauge for progress inside one long operation (Tussengauge).
    virtual void InnerGaugeRange(int /*min*/, int /*max*/) {}
    virtual void InnerGaugePosition(int /*position*/) {}
    // Let pending window events run (called after every replayed record).
    virtual void PumpEvents() {}
};

class Engine;

// The four layers as they stood at some point, one pointer each.
using LayerSet = std::array<const Layer*, kLayerCount>;

// Hears of every record the recorder appends to the list: an applied
// operation, or a load rewriting its records in place. The undo snapshots
// listen here. `layers` are the four layers as that record left them: the
// engine's own, except in a replay that runs later records ahead of the
// recorder (engine/replay/replay_schedule.h), where a layer a later record has
// changed since is given as it stood.
class AppendListener {
public:
    virtual ~AppendListener() = default;
    virtual void RecordAppended(const Engine& e, const LayerSet& layers) = 0;
};

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A worker's engine for a replay that runs records on several threads: it
    // works on the four layers of `layers` and has preview and scratch
    // buffers, a list, counters, flags, a seed and colours of its own.
    static std::unique_ptr<Engine> WorkerFor(Engine& layers);
    // A worker's engine works on the layers of `layers` from now on.
    void BorrowLayers(Engine& layers);

    // Four layers held outside any engine, 65,536 pixels each, every one
    // starting on a cache line: the same chunk of each layer of a texture
    // rendered at a larger side, which an operation that works pixel by
    // pixel takes as it takes a whole layer at 256.
    using OutsideLayers = std::array<std::uint32_t*, kLayerCount>;
    // An engine on outside layers, with preview and scratch buffers, a list,
    // counters, flags, a seed and colours of its own.
    static std::unique_ptr<Engine> Over(const OutsideLayers& layers);
    // The engine works on these outside layers from now on; they must outlive that.
    void PointLayersAt(const OutsideLayers& layers);

    Layer& pixels(int buffer) { return *buffers_[buffer]; }
    const Layer& pixels(int buffer) const { return *buffers_[buffer]; }
    // The four layers as they stand.
    LayerSet layers() const;

    void setOutlets(Outlets* outlets);
    Outlets& outlets() { return *outlets_; }

    // The blend tables are not held: mix, shade and brightness work out the
    // entries of the rows they use (engine/core/blend_rows.h), and the tests
    // hold those to the tables as built in extended precision (definitions/).

    std::array<std::uint8_t, kListCapacity> FilterList{};
    int FilterListLength = 0;
    int FilterCount = 0;
    int PictureCount = 0;

    bool RecordingEnabled = true;
    bool DrawingEnabled = true;
    bool ReplayGuard = false;

    std::uint32_t GlobalSeed = 0;
    std::uint32_t StirValue = 0;
    std::uint32_t RandomDrawState = 1;

    std::uint32_t PictureColour0 = 0x000000;
    std::uint32_t PictureColour1 = 0xFFFFFF;

    // Told after each append; nobody by default.
    AppendListener* appendListener = nullptr;

    // Where every buffer starts: on a cache line, so that the wide loops'
    // loads and stores never straddle two lines.
    static constexpr std::size_t kBufferAlignment = 64;

private:
    // The buffers an engine holds itself, in one block that starts on a cache
    // line; each is a whole number of lines long, so every one starts on one.
    static_assert(sizeof(Layer) % kBufferAlignment == 0);
    struct BlockRelease {
        void operator()(Layer* block) const;
    };
    // The layer pointers stay the caller's to set.
    struct BuffersOnly {};
    explicit Engine(BuffersOnly);

    std::unique_ptr<Layer, BlockRelease> own_;
    std::array<Layer*, kBufferCount> buffers_{};
    Outlets* outlets_;
};

// Channel c of a pixel word sits at bit shift 16 - 8c (R 16, G 8, B 0).
inline constexpr int ChannelShift(int channel) { return 16 - 8 * channel; }
// Keeps the other two channels and clears the top byte.
inline constexpr std::uint32_t ChannelMask(int channel)
{
    return 0xFFFFFFu - (0xFFu << ChannelShift(channel));
}

// Refreshes the view of buffer `index` (nothing for the preview buffer or while drawing is off).
void ShowLayer(Engine& e, int index);
// Sets every pixel of buffer `index` to 0 and shows it; records nothing.
void BlankLayer(Engine& e, int index);
// Copies a user layer into the preview buffer.
void CopyToPreview(Engine& e, int layer);

}  // namespace zirvane
