// The edit history: every change to the list is one entry holding the whole
// list as it stood after the change, with the document it belonged to (its
// file, its shown name and whether it was saved). Going back or forward hands
// out an entry for the window to put back; a new change drops what could be
// gone forward to. Whole lists, not differences: a list is at most 65,540
// bytes as a file, so 16 MiB keep more than 200 entries even of full lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zirvane {

struct HistoryEntry {
    std::vector<std::uint8_t> file;  // the texture file's bytes: header and list
    std::string documentFile;        // where a save goes without asking; empty for none
    std::string documentName;        // the name shown for it
    bool saved = false;              // the document's file holds these bytes

    std::size_t bytes() const { return sizeof(HistoryEntry) + file.size() + documentFile.size() + documentName.size(); }
};

class EditHistory {
public:
    static constexpr std::size_t kBudget = std::size_t(16) << 20;

    // Forgets everything and starts from this state.
    void Start(HistoryEntry entry);
    // A change: the entry after the current one, and nothing to go forward to.
    // The oldest entries go when the history passes its budget.
    void Commit(HistoryEntry entry);
    // The entry to put back, one change back or forward; nullptr when there is none.
    const HistoryEntry* Back();
    const HistoryEntry* Forward();
    bool CanGoBack() const { return current_ > 0; }
    bool CanGoForward() const { return current_ + 1 < entries_.size(); }

    const HistoryEntry& Current() const { return entries_.at(current_); }
    // The current state's document changed without a change to the list (a
    // save under a new name, a file given after a crash).
    void SetCurrentDocument(const std::string& file, const std::string& name, bool saved);
    // `file` now holds `bytes` (a save or a load): every entry of that file
    // is saved exactly when it holds them.
    void FileHolds(const std::string& file, std::span<const std::uint8_t> bytes);

    // The bytes of a saved entry of this document: what its file holds, as
    // far as the history knows; nullptr when it knows none.
    const std::vector<std::uint8_t>* SavedBytesOf(const std::string& file, const std::string& name) const;

    int Size() const { return int(entries_.size()); }
    int CurrentIndex() const { return int(current_); }
    std::size_t Bytes() const { return bytes_; }

private:
    std::vector<HistoryEntry> entries_;
    std::size_t current_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace zirvane
