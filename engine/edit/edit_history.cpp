#include "engine/edit/edit_history.h"

#include <algorithm>
#include <utility>

namespace zirvane {

void EditHistory::Start(HistoryEntry entry)
{
    entries_.clear();
    bytes_ = entry.bytes();
    entries_.push_back(std::move(entry));
    current_ = 0;
}

void EditHistory::Commit(HistoryEntry entry)
{
    if (entries_.empty()) {
        Start(std::move(entry));
        return;
    }
    for (std::size_t i = current_ + 1; i < entries_.size(); ++i)
        bytes_ -= entries_[i].bytes();
    entries_.resize(current_ + 1);
    bytes_ += entry.bytes();
    entries_.push_back(std::move(entry));
    current_ = entries_.size() - 1;
    std::size_t dropped = 0;
    while (bytes_ > kBudget && dropped + 1 < entries_.size())
        bytes_ -= entries_[dropped++].bytes();
    if (dropped) {
        entries_.erase(entries_.begin(), entries_.begin() + std::ptrdiff_t(dropped));
        current_ -= dropped;
    }
}

const HistoryEntry* EditHistory::Back()
{
    if (!CanGoBack())
        return nullptr;
    return &entries_[--current_];
}

const HistoryEntry* EditHistory::Forward()
{
    if (!CanGoForward())
        return nullptr;
    return &entries_[++current_];
}

void EditHistory::SetCurrentDocument(const std::string& file, const std::string& name, bool saved)
{
    HistoryEntry& entry = entries_.at(current_);
    bytes_ -= entry.bytes();
    entry.documentFile = file;
    entry.documentName = name;
    entry.saved = saved;
    bytes_ += entry.bytes();
}

void EditHistory::FileHolds(const std::string& file, std::span<const std::uint8_t> bytes)
{
    if (file.empty())
        return;
    for (HistoryEntry& entry : entries_)
        if (entry.documentFile == file)
            entry.saved = std::equal(entry.file.begin(), entry.file.end(), bytes.begin(), bytes.end());
}

const std::vector<std::uint8_t>* EditHistory::SavedBytesOf(const std::string& file, const std::string& name) const
{
    for (const HistoryEntry& entry : entries_)
        if (entry.saved && entry.documentFile == file && entry.documentName == name)
            return &entry.file;
    return nullptr;
}

}  // namespace zirvane
