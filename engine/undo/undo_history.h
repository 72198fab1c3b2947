// Instant undo and redo. Replay from black rebuilds the layers from the list
// alone, so a copy of what it leaves after the first k records (the four
// layers, and the seed and picture colours those records install) stands for
// those k records: an undo restores the nearest copy at or below the new count
// and replays only the records after it. The copies are taken as records are
// appended, every few records, and each one is used only while the list still
// begins with the bytes it was taken from. The records an undo removes are
// kept, so that a redo can apply them again.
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

class UndoHistory : public AppendListener {
public:
    // A copy at every fourth record: at most 63 copies of 1 MiB for a full
    // list of 255 records, and an undo replays at most three records.
    static constexpr int kInterval = 4;

    // Listens to the engine's recorder until destroyed.
    explicit UndoHistory(Engine& e);
    ~UndoHistory() override;
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // What UndoLast does, to the same layers, counters, list, seed, picture
    // colours, count box and gauge, but replaying only from the nearest copy.
    // The removed record is kept for Redo. Nothing on an empty list.
    void Undo();
    // The opcode of the record Redo would apply, or nothing when there is none
    // (nothing undone since the last new record, reset or load).
    std::optional<Opcode> RedoOpcode() const;
    // Applies the last record Undo removed through its operation, as its Do
    // button would; false when there is none.
    bool Redo();
    // Forgets the records kept for redo (a load, a reset).
    void ForgetRedo();
    // Forgets every copy too.
    void Clear();

    int SnapshotCount() const { return int(snapshots_.size()); }
    std::size_t SnapshotBytes() const;

    void RecordAppended(const Engine& e) override;

private:
    struct Snapshot {
        int count = 0;   // the records it stands for
        int offset = 0;  // where the next record starts
        std::unique_ptr<std::array<Layer, kLayerCount>> layers;
        // What the records before it installed, if any did.
        std::optional<std::uint32_t> seed;
        std::optional<std::array<std::uint32_t, 2>> colours;
    };
    struct Removed {
        int count = 0;   // the list's count without it
        int offset = 0;  // where it starts
        std::vector<std::uint8_t> bytes;  // 9, or 8201 for a picture record
    };

    void Keep(const Engine& e);
    // The copy with the highest count up to `count` whose list bytes the
    // list still begins with; nullptr for none.
    const Snapshot* Nearest(int count) const;
    // How many leading bytes of the list, up to `length`, agree with `list_`.
    int AgreeingBytes(int length) const;

    Engine& e_;
    std::map<int, Snapshot> snapshots_;  // by record count
    // The list's first bytes as the copies were taken: every copy's records
    // are a leading part of these.
    std::vector<std::uint8_t> list_;
    std::vector<Removed> redo_;  // last removed at the back
    bool redoing_ = false;
};

}  // namespace zirvane
