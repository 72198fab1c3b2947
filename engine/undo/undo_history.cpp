#include "engine/undo/undo_history.h"

#include <algorithm>

#include "engine/core/guards.h"
#include "engine/core/record_walk.h"
#include "engine/replay/dispatch.h"
#include "engine/undo/reset_and_undo.h"

namespace zirvane {
namespace {

std::uint32_t BigEndianAt(const FilterRecord& r, int first, int bytes)
{
    std::uint32_t value = 0;
    for (int b = first; b < first + bytes; ++b)
        value = (value << 8) | r[b];
    return value;
}

}  // namespace

UndoHistory::UndoHistory(Engine& e) : e_(e) { e_.appendListener = this; }

UndoHistory::~UndoHistory()
{
    if (e_.appendListener == this)
        e_.appendListener = nullptr;
}

std::size_t UndoHistory::SnapshotBytes() const
{
    return snapshots_.size() * sizeof(std::array<Layer, kLayerCount>) + list_.size();
}

void UndoHistory::ForgetRedo() { redo_.clear(); }

void UndoHistory::Clear()
{
    ForgetRedo();
    snapshots_.clear();
    list_.clear();
}

void UndoHistory::RecordAppended(const Engine& e)
{
    if (!redoing_)
        redo_.clear();
    if (e.FilterCount % kInterval == 0)
        Keep(e);
}

int UndoHistory::AgreeingBytes(int length) const
{
    const int common = std::min(length, int(list_.size()));
    const auto* list = e_.FilterList.data();
    return int(std::mismatch(list, list + common, list_.begin()).first - list);
}

void UndoHistory::Keep(const Engine& e)
{
    const int count = e.FilterCount;
    const int length = e.FilterListLength;
    // A copy taken from other records than the list now begins with, or
    // standing for more records than it holds, is of no use any more.
    const int agreeing = AgreeingBytes(length);
    std::erase_if(snapshots_, [&](const auto& kept) { return kept.first >= count || kept.second.offset > agreeing; });
    list_.assign(e.FilterList.begin(), e.FilterList.begin() + length);

    Snapshot copy;
    copy.count = count;
    copy.offset = length;
    copy.layers = std::make_unique<std::array<Layer, kLayerCount>>();
    for (int layer = 0; layer < kLayerCount; ++layer)
        (*copy.layers)[layer] = e.pixels(layer);
    // What replay installs on the way: every record in the list was recorded
    // by its operation, and a seeded one installs its seed before it records;
    // the picture row sets the colours before it paints.
    RecordWalk walk(e.FilterList);
    for (int i = 0; i < count && walk.Next(); ++i) {
        const FilterRecord& record = walk.record();
        if (const OperationRow* row = RunnableRow(record)) {
            // A seed's four bytes lie within bytes 1-8.
            for (int b = 0; b + 4 <= 8; ++b)
                if (row->bytes[b].kind == ByteKind::Seed)
                    copy.seed = BigEndianAt(record, b + 1, 4);
            if (IsPicture(record[0]))
                copy.colours = {{BigEndianAt(record, 2, 3), BigEndianAt(record, 5, 3)}};
        }
    }
    snapshots_[count] = std::move(copy);
}

const UndoHistory::Snapshot* UndoHistory::Nearest(int count) const
{
    const int agreeing = AgreeingBytes(e_.FilterListLength);
    for (auto it = snapshots_.upper_bound(count); it != snapshots_.begin();) {
        --it;
        if (it->second.offset <= agreeing)
            return &it->second;
    }
    return nullptr;
}

void UndoHistory::Undo()
{
    Engine& e = e_;
    const int start = RemoveLastRecord(e);
    if (start < 0)
        return;
    const int length = std::min(RecordLength(e.FilterList[start]), kListCapacity - start);
    redo_.push_back({e.FilterCount, start,
                     std::vector<std::uint8_t>(e.FilterList.begin() + start, e.FilterList.begin() + start + length)});

    const Snapshot* from = e.FilterCount > 0 ? Nearest(e.FilterCount) : nullptr;
    if (!from) {
        RebuildLayers(e);
        return;
    }
    // What the records before the copy installed, as their replay would.
    if (from->seed)
        e.GlobalSeed = *from->seed;
    if (from->colours) {
        e.PictureColour0 = (*from->colours)[0];
        e.PictureColour1 = (*from->colours)[1];
    }
    RebuildLayers(e, {from->layers.get(), from->count, from->offset});
}

std::optional<Opcode> UndoHistory::RedoOpcode() const
{
    if (redo_.empty() || redo_.back().count != e_.FilterCount || redo_.back().offset != e_.FilterListLength)
        return std::nullopt;
    return Opcode(redo_.back().bytes[0]);
}

bool UndoHistory::Redo()
{
    if (!RedoOpcode()) {
        ForgetRedo();
        return false;
    }
    const Removed removed = std::move(redo_.back());
    redo_.pop_back();
    RecordWalk walk(removed.bytes);
    const OperationRow* row = walk.Next() ? RunnableRow(walk.record()) : nullptr;
    if (!row) {
        ForgetRedo();
        return false;
    }
    {
        const FlagGuard redoing(redoing_, true);
        row->run(e_, walk.record(), walk.picture());
    }
    return e_.FilterCount == removed.count + 1;
}

}  // namespace zirvane
