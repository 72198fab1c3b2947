#include "engine/edit/record_list.h"

#include <algorithm>

#include "engine/core/record_walk.h"
#include "engine/core/records.h"

namespace zirvane {
namespace {

std::string NoStep(int k) { return "There is no step " + std::to_string(k + 1) + "."; }

}  // namespace

bool IsWholeRecord(std::span<const std::uint8_t> record)
{
    return !record.empty() && record.size() == std::size_t(RecordLength(record[0]));
}

RecordList RecordList::Of(const Engine& e)
{
    // The recorder keeps every counted record whole within the list's
    // length; the walk stops at one that is not all the same.
    const auto counted = std::span(e.FilterList).first(std::size_t(std::clamp(e.FilterListLength, 0, kListCapacity)));
    RecordList list;
    list.take(counted, e.FilterCount);
    return list;
}

std::optional<RecordList> RecordList::FromBytes(std::span<const std::uint8_t> bytes, int count)
{
    RecordList list;
    if (list.take(bytes, count) < count)
        return std::nullopt;
    return list;
}

int RecordList::take(std::span<const std::uint8_t> bytes, int count)
{
    RecordWalk walk(bytes);
    int taken = 0;
    while (taken < count && walk.Next())
        ++taken;
    bytes_.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(walk.offset()));
    index();
    return taken;
}

void RecordList::index()
{
    starts_.clear();
    RecordWalk walk(bytes_);
    while (walk.Next())
        starts_.push_back(int(walk.start()));
}

int RecordList::pictures() const
{
    return int(std::count_if(starts_.begin(), starts_.end(), [this](int at) { return IsPicture(bytes_[std::size_t(at)]); }));
}

std::span<const std::uint8_t> RecordList::record(int k) const
{
    const std::size_t at = std::size_t(start(k));
    return std::span(bytes_).subspan(at, std::size_t(RecordLength(bytes_[at])));
}

FilterRecord RecordList::header(int k) const
{
    FilterRecord r{};
    std::copy_n(record(k).begin(), kRecordSize, r.begin());
    return r;
}

std::optional<std::string> RecordList::splice(int from, int removed, std::span<const std::uint8_t> inserted, int added)
{
    int removedBytes = 0;
    for (int k = from; k < from + removed; ++k)
        removedBytes += int(record(k).size());
    if (std::optional<std::string> refusal =
            RefusalToHold(count() - removed + added, length() - removedBytes + int(inserted.size())))
        return refusal;
    const auto at = bytes_.begin() + (from < count() ? start(from) : length());
    bytes_.insert(bytes_.erase(at, at + removedBytes), inserted.begin(), inserted.end());
    index();
    return std::nullopt;
}

std::optional<std::string> RecordList::replace(int k, std::span<const std::uint8_t> record)
{
    if (k < 0 || k >= count())
        return NoStep(k);
    if (!IsWholeRecord(record))
        return "That is not a whole record.";
    return splice(k, 1, record, 1);
}

std::optional<std::string> RecordList::remove(int k)
{
    if (k < 0 || k >= count())
        return NoStep(k);
    return splice(k, 1, {}, 0);
}

std::optional<std::string> RecordList::move(int from, int to)
{
    if (from < 0 || from >= count())
        return NoStep(from);
    if (to < 0 || to >= count())
        return NoStep(to);
    const std::vector<std::uint8_t> moved(record(from).begin(), record(from).end());
    splice(from, 1, {}, 0);
    return splice(to, 0, moved, 1);
}

std::optional<std::string> RecordList::duplicate(int k)
{
    if (k < 0 || k >= count())
        return NoStep(k);
    const std::vector<std::uint8_t> copy(record(k).begin(), record(k).end());
    return splice(k + 1, 0, copy, 1);
}

std::optional<std::string> RecordList::insert(int at, std::span<const std::uint8_t> record)
{
    if (at < 0 || at > count())
        return NoStep(at);
    if (!IsWholeRecord(record))
        return "That is not a whole record.";
    return splice(at, 0, record, 1);
}

}  // namespace zirvane
