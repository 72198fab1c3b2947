// What the steps of the list left behind, taken as the recorder appends them:
// a small picture of the layer each step wrote, and at every fourth step a copy
// of the four layers with the seed and picture colours the steps installed.
//
// Replay from black rebuilds the layers from the list alone, so a copy of what
// it leaves after the first k records stands for those k records: a rebuild
// restores the nearest copy at or before the first record that changed and
// replays only the records after it. Copies and pictures are used only while
// the list still begins with the bytes they were taken from. A copy shares a
// layer with the copy before it when no step between them writes that layer
// (an operation changes no layer but through the layer bytes its dispatch row
// says it writes).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"

namespace zirvane {

class StepCache : public AppendListener {
public:
    // A copy at every fourth record: at most 63 copies of 1 MiB for a full
    // list of 255 records, and a rebuild replays at most three records before
    // the first that changed.
    static constexpr int kInterval = 4;
    static constexpr int kThumbnailSide = 48;
    // 0x00RRGGBB words, row by row.
    using Thumbnail = std::array<std::uint32_t, kThumbnailSide * kThumbnailSide>;

    // What the first `count` records leave, replayed from black.
    struct Copy {
        int count = 0;     // the records it stands for
        int offset = 0;    // where the next record starts
        int pictures = 0;  // picture records among them
        std::array<std::shared_ptr<const Layer>, kLayerCount> layers;
        // What those records installed, if any did.
        std::optional<std::uint32_t> seed;
        std::optional<std::array<std::uint32_t, 2>> colours;
    };

    // Listens to the engine's recorder until destroyed.
    explicit StepCache(Engine& e);
    ~StepCache() override;
    StepCache(const StepCache&) = delete;
    StepCache& operator=(const StepCache&) = delete;

    // The copy with the most records, at most `count`, whose records the
    // engine's list still begins with; nullptr for none.
    const Copy* Nearest(int count) const;
    // How many of the list's first steps have a picture that stands for them.
    int ThumbnailsStanding() const;
    // Step k's picture: the layer its record's first byte names, as the step left it.
    const Thumbnail& ThumbnailOf(int k) const { return thumbnails_[std::size_t(k)]; }
    // Forgets every copy and picture, and the memory they took.
    void Clear();
    // The engine's list changed while the cache did not listen (a load that
    // took no copies and pictures, to be made when they are first needed):
    // keeps the steps, pictures and copies that still stand for the list.
    void KeepWhatStands();
    // Whether appends take copies (on at first). A load turns them off:
    // nobody may ever edit what it loaded, and the first rebuild takes them,
    // from the nearest copy or from black, as it replays anyway.
    void setCopying(bool copying) { copying_ = copying; }
    bool copying() const { return copying_; }

    int CopyCount() const { return int(copies_.size()); }
    // The layers the copies hold (shared ones once), the spare buffers and the list bytes.
    std::size_t CopyBytes() const;

    void RecordAppended(const Engine& e, const LayerSet& layers) override;

private:
    struct Step {
        int end = 0;  // where the next record starts
        bool known = false;
        bool picture = false;
        std::uint8_t layers = 0;  // bit L: the record writes layer L
        std::optional<std::uint32_t> seed;
        std::optional<std::array<std::uint32_t, 2>> colours;
    };

    void Keep(const Engine& e, const LayerSet& layers);
    // How many leading bytes of the engine's list, up to `length`, agree with `list_`.
    int AgreeingBytes(int length) const;
    // A buffer for a copy, to be written in full.
    std::shared_ptr<Layer> Buffer();

    Engine& e_;
    bool copying_ = true;
    // Buffers of copies no longer kept, for the next copies: a fresh buffer
    // costs the system's zeroing of its pages as well as the copy.
    std::shared_ptr<std::vector<std::unique_ptr<Layer>>> spare_;
    std::map<int, Copy> copies_;  // by record count
    std::vector<Step> steps_;
    // Step k's picture, apart from the steps: a copy reads every step before
    // it, which then lie close together.
    std::vector<Thumbnail> thumbnails_;
    // The list's bytes as the steps were appended: every copy's and picture's
    // records are a leading part of these.
    std::vector<std::uint8_t> list_;
};

// The 48 x 48 picture of a layer: each pixel the mean of the 2 x 2 pixels at
// its place.
void MakeThumbnail(const Layer& layer, StepCache::Thumbnail& thumbnail);

}  // namespace zirvane
