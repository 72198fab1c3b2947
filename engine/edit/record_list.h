// A texture's list as a value, and the edits the operation list makes to it:
// replace, delete, move, duplicate and insert a step. Steps count from 0 here;
// the window numbers them from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace zirvane {

class RecordList {
public:
    RecordList() = default;
    // The engine's counted records.
    static RecordList Of(const Engine& e);
    // The first `count` records of `bytes`, or nothing when they run past its end.
    static std::optional<RecordList> FromBytes(std::span<const std::uint8_t> bytes, int count);

    int count() const { return int(starts_.size()); }
    int length() const { return int(bytes_.size()); }
    int pictures() const;
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // Step k's bytes: 9, or 8201 for a picture record with its picture.
    std::span<const std::uint8_t> record(int k) const;
    // Step k's first nine bytes.
    FilterRecord header(int k) const;
    // Where step k starts.
    int start(int k) const { return starts_[std::size_t(k)]; }

    // Each edit changes the list, or leaves it as it was and says why not: a
    // step that is not there, a record that is not one, or a list past 255
    // records or 65,536 bytes (the recorder's own refusal texts).
    std::optional<std::string> replace(int k, std::span<const std::uint8_t> record);
    std::optional<std::string> remove(int k);
    // Step `from` ends up as step `to`; the steps between shift by one.
    std::optional<std::string> move(int from, int to);
    // A copy of step k right after it.
    std::optional<std::string> duplicate(int k);
    // The record becomes step `at` (0 to count): the steps from `at` on shift up.
    std::optional<std::string> insert(int at, std::span<const std::uint8_t> record);

    bool operator==(const RecordList& other) const { return bytes_ == other.bytes_; }

private:
    std::optional<std::string> splice(int from, int removed, std::span<const std::uint8_t> inserted, int added);
    // The first `count` whole records of `bytes`; how many there were.
    int take(std::span<const std::uint8_t> bytes, int count);
    void index();

    std::vector<std::uint8_t> bytes_;
    std::vector<int> starts_;
};

// A run of bytes that is one whole record: nine bytes, or a picture record's
// nine and its 8192.
bool IsWholeRecord(std::span<const std::uint8_t> record);

}  // namespace zirvane
