#include "engine/edit/step_cache.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/lanes.h"
#include "engine/core/record_walk.h"
#include "engine/core/row_bands.h"
#include "engine/replay/dispatch.h"

namespace zirvane {
namespace {

std::uint32_t BigEndianAt(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int b = 0; b < count; ++b)
        value = (value << 8) | bytes[b];
    return value;
}

// MakeThumbnail's loop, its clones in a function of this file's own: a
// public clone would export the loader's resolver with it.
ZIRVANE_VECTOR_CLONES void PictureBlocks(const Layer& layer, StepCache::Thumbnail& thumbnail)
{
    constexpr int side = StepCache::kThumbnailSide;
    // Where each thumbnail row and column reads: the 2 x 2 block nearest the
    // middle of its share of the layer.
    std::array<int, side> at{};
    for (int i = 0; i < side; ++i)
        at[std::size_t(i)] = (2 * i + 1) * kSide / (2 * side) - 1;
    // Four thumbnail pixels at a time, each block's two pixels of a row read
    // as one 64-bit lane. The blocks lie 5 or 6 pixels apart, too far for
    // one load to serve two of them: this was 5.5 microseconds a thumbnail
    // pixel by pixel, every thumbnail of a 255-record load on the thread
    // that takes the records in order.
    constexpr int kBlocks = 4;
    using Pairs = Lanes<std::uint64_t, kBlocks>;
    using Halves = Lanes<std::uint16_t, 4 * kBlocks>;
    using Words = Lanes<std::uint32_t, 2 * kBlocks>;
    static_assert(side % kBlocks == 0);
    for (int y = 0; y < side; ++y) {
        const std::uint32_t* row0 = layer.data() + at[std::size_t(y)] * kSide;
        const std::uint32_t* row1 = row0 + kSide;
        for (int x = 0; x < side; x += kBlocks) {
            Pairs top, bottom;
            for (int b = 0; b < kBlocks; ++b) {
                const int left = at[std::size_t(x + b)];
                std::uint64_t pair;
                std::memcpy(&pair, row0 + left, sizeof pair);
                top[b] = pair;
                std::memcpy(&pair, row1 + left, sizeof pair);
                bottom[b] = pair;
            }
            // Each byte in a 16-bit half of its own, blue and red apart from
            // green and the unused top byte: a sum of four bytes fits.
            const Halves topHalves = Halves(top), bottomHalves = Halves(bottom);
            Pairs blueRed = Pairs((topHalves & 0xFF) + (bottomHalves & 0xFF));
            Pairs green = Pairs((topHalves >> 8) + (bottomHalves >> 8));
            // The right pixel's sums onto the left's, in the low word of each lane.
            blueRed = blueRed + (blueRed >> 32);
            green = green + (green >> 32);
            const Halves blueRedMean = (Halves(blueRed) + 2) >> 2, greenMean = (Halves(green) + 2) >> 2;
            const Words pixels = (Words(blueRedMean) | (Words(greenMean) << 8)) & 0xFFFFFFu;
            for (int b = 0; b < kBlocks; ++b)
                thumbnail[std::size_t(y * side + x + b)] = pixels[2 * b];
        }
    }
}

}  // namespace

void MakeThumbnail(const Layer& layer, StepCache::Thumbnail& thumbnail) { PictureBlocks(layer, thumbnail); }

StepCache::StepCache(Engine& e) : e_(e), spare_(std::make_shared<std::vector<std::unique_ptr<Layer>>>())
{
    e_.appendListener = this;
    steps_.reserve(kMaxRecords);
    thumbnails_.reserve(kMaxRecords);
}

StepCache::~StepCache()
{
    if (e_.appendListener == this)
        e_.appendListener = nullptr;
}

void StepCache::Clear()
{
    copies_.clear();
    spare_->clear();
    steps_.clear();
    thumbnails_.clear();
    list_.clear();
}

void StepCache::KeepWhatStands()
{
    const int standing = ThumbnailsStanding();
    const int agreeing = standing > 0 ? steps_[std::size_t(standing - 1)].end : 0;
    steps_.resize(std::size_t(standing));
    thumbnails_.resize(std::size_t(standing));
    list_.resize(std::size_t(agreeing));
    std::erase_if(copies_, [&](const auto& kept) { return kept.first > standing || kept.second.offset > agreeing; });
}

std::size_t StepCache::CopyBytes() const
{
    std::vector<const Layer*> distinct;
    for (const auto& [count, copy] : copies_)
        for (const auto& layer : copy.layers)
            distinct.push_back(layer.get());
    std::sort(distinct.begin(), distinct.end());
    const auto layers = std::size_t(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
    return (layers + spare_->size()) * sizeof(Layer) + list_.size();
}

int StepCache::AgreeingBytes(int length) const
{
    const int common = std::min(length, int(list_.size()));
    const auto* list = e_.FilterList.data();
    return int(std::mismatch(list, list + common, list_.begin()).first - list);
}

int StepCache::ThumbnailsStanding() const
{
    const int agreeing = AgreeingBytes(e_.FilterListLength);
    const int count = std::min(e_.FilterCount, int(steps_.size()));
    int standing = 0;
    while (standing < count && steps_[std::size_t(standing)].known && steps_[std::size_t(standing)].end <= agreeing)
        ++standing;
    return standing;
}

const StepCache::Copy* StepCache::Nearest(int count) const
{
    const int agreeing = AgreeingBytes(e_.FilterListLength);
    for (auto it = copies_.upper_bound(count); it != copies_.begin();) {
        --it;
        if (it->second.offset <= agreeing)
            return &it->second;
    }
    return nullptr;
}

void StepCache::RecordAppended(const Engine& e, const LayerSet& layers)
{
    const int k = e.FilterCount - 1;
    int start = 0;
    if (k > 0 && std::size_t(k) <= steps_.size()) {
        start = steps_[std::size_t(k - 1)].end;
    } else if (k > 0) {
        // The counters were set behind the recorder's back: find the record's
        // start from the list itself, and know nothing of the steps before it.
        RecordWalk walk(std::span(e.FilterList).first(std::size_t(e.FilterListLength)));
        for (int i = 0; i < k && walk.Next(); ++i)
            ;
        start = int(walk.offset());
        steps_.resize(std::size_t(k));
    }
    if (start >= e.FilterListLength || start + RecordLength(e.FilterList[std::size_t(start)]) != e.FilterListLength) {
        Clear();
        return;
    }
    list_.resize(std::size_t(start));
    list_.insert(list_.end(), e.FilterList.begin() + start, e.FilterList.begin() + e.FilterListLength);
    // The copies past this record stood for bytes it replaces (with copies
    // off, no copy taken later removes them).
    copies_.erase(copies_.upper_bound(k), copies_.end());

    steps_.resize(std::size_t(k));
    Step& step = steps_.emplace_back();
    step.end = e.FilterListLength;
    step.known = true;
    const std::uint8_t* record = e.FilterList.data() + start;
    step.picture = IsPicture(record[0]);
    // Only runnable records are recorded, so the row is there.
    if (const OperationRow* row = FindOperation(record[0])) {
        FilterRecord header;
        std::copy_n(record, kRecordSize, header.begin());
        step.layers = LayersOf(*row, header).writes;
        std::vector<std::uint32_t> colours;
        for (int b = 0; b < 8; ++b) {
            const std::uint8_t* at = record + b + 1;
            switch (row->bytes[std::size_t(b)].kind) {
            case ByteKind::Seed: step.seed = BigEndianAt(at, 4); break;
            case ByteKind::Colour: colours.push_back(BigEndianAt(at, 3)); break;
            default: break;
            }
        }
        if (colours.size() == 2)
            step.colours = {{colours[0], colours[1]}};
    }
    if (thumbnails_.size() <= std::size_t(k))
        thumbnails_.resize(std::size_t(k) + 1);
    MakeThumbnail(*layers[record[1] & 3], thumbnails_[std::size_t(k)]);

    if (copying_ && e.FilterCount % kInterval == 0)
        Keep(e, layers);
}

std::shared_ptr<Layer> StepCache::Buffer()
{
    std::unique_ptr<Layer> buffer;
    if (spare_->empty()) {
        buffer.reset(new Layer);  // not zeroed: it is overwritten at once
    } else {
        buffer = std::move(spare_->back());
        spare_->pop_back();
    }
    // Back to the spare buffers when the last copy sharing it goes.
    return std::shared_ptr<Layer>(buffer.release(), [spare = std::weak_ptr(spare_)](Layer* done) {
        std::unique_ptr<Layer> owned(done);
        if (const auto pool = spare.lock())
            pool->push_back(std::move(owned));
    });
}

void StepCache::Keep(const Engine& e, const LayerSet& layers)
{
    const int count = e.FilterCount;
    // A copy taken from other records than the list now begins with, or
    // standing for as many records or more, is of no use any more.
    const int agreeing = AgreeingBytes(e.FilterListLength);
    std::erase_if(copies_, [&](const auto& kept) { return kept.first >= count || kept.second.offset > agreeing; });
    for (int k = 0; k < count; ++k)
        if (!steps_[std::size_t(k)].known)
            return;

    const Copy* before = copies_.empty() ? nullptr : &std::prev(copies_.end())->second;
    std::uint8_t written = 0;
    for (int k = before ? before->count : 0; k < count; ++k)
        written |= steps_[std::size_t(k)].layers;

    Copy copy;
    copy.count = count;
    copy.offset = e.FilterListLength;
    std::vector<std::pair<Layer*, const Layer*>> copied;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (before && !(written & (1u << layer))) {
            copy.layers[std::size_t(layer)] = before->layers[std::size_t(layer)];
        } else {
            std::shared_ptr<Layer> buffer = Buffer();
            copied.emplace_back(buffer.get(), layers[layer]);
            copy.layers[std::size_t(layer)] = std::move(buffer);
        }
    }
    // In a replay on several threads this runs while the records after it
    // wait for the layers: the threads with nothing else to do copy rows too.
    ForLightRowBands([&copied](int firstRow, int endRow) {
        const std::size_t offset = std::size_t(firstRow) * kSide, bytes = std::size_t(endRow - firstRow) * kSide * 4;
        for (const auto& [to, from] : copied)
            std::memcpy(to->data() + offset, from->data() + offset, bytes);
    });
    for (const Step& step : std::span(steps_).first(std::size_t(count))) {
        copy.pictures += step.picture;
        if (step.seed)
            copy.seed = step.seed;
        if (step.colours)
            copy.colours = step.colours;
    }
    copies_[count] = std::move(copy);
}

}  // namespace zirvane
