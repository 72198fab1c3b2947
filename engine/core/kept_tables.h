// Tables an operation works out from its record's bytes alone, kept for the
// whole process for a later record with the same bytes: a texture repeats its
// operations' settings, and on a threaded replay's chain of records each
// record waits for its tables. Kept for the process, not an engine, because a
// threaded replay runs records on whichever thread's engine is free. The
// tables never change a pixel: each is what the operation works out anyway.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zirvane {

// Every kept table is dropped as if never worked out (its storage stays for
// reuse): for benchmarks that time an operation as the first record of its
// bytes.
void ForgetKeptTables();

// What ForgetKeptTables reaches: every KeptTables while it lives.
class ForgettableTables {
public:
    virtual void Forget() = 0;

protected:
    ForgettableTables();
    ~ForgettableTables();
    ForgettableTables(const ForgettableTables&) = delete;
    ForgettableTables& operator=(const ForgettableTables&) = delete;
};

// The last `Most` tables, the least recently used dropped first.
template <class Key, class Table, std::size_t Most>
class KeptTables final : public ForgettableTables {
public:
    // The table of `key` when kept, else nullptr.
    std::shared_ptr<const Table> Find(const Key& key)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = std::find_if(kept_.begin(), kept_.end(), [&key](const Kept& k) { return k.key == key; });
        if (found == kept_.end())
            return nullptr;
        std::rotate(kept_.begin(), found, found + 1);
        return kept_.front().table;
    }

    // The table of `key`: the kept one, else the one `make` returns, kept.
    template <class Make>
    std::shared_ptr<const Table> FindOrMake(const Key& key, Make make)
    {
        if (std::shared_ptr<const Table> kept = Find(key))
            return kept;
        std::shared_ptr<Table> made = make();
        Keep(key, made);
        return made;
    }

    // Storage for a table to be worked out: a forgotten one's, or when Most
    // are kept the least recently used one's, if no operation is reading it
    // (a fresh large table costs more in page faults than writing it), else
    // a new one. Its contents are whatever they were.
    std::shared_ptr<Table> Spare()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
            if ((!k->key || kept_.size() == Most) && k->table.use_count() == 1) {
                std::shared_ptr<Table> spare = std::move(k->table);
                kept_.erase(std::next(k).base());
                return spare;
            }
        }
        return std::shared_ptr<Table>(new Table);
    }

    void Keep(const Key& key, std::shared_ptr<Table> table)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(kept_, [&key](const Kept& k) { return k.key == key; });
        kept_.insert(kept_.begin(), Kept{key, std::move(table)});
        if (kept_.size() > Most)
            kept_.pop_back();
    }

    // Every table is as if never worked out; their storage stays for Spare.
    void Forget() override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (Kept& k : kept_)
            k.key.reset();
    }

private:
    struct Kept {
        std::optional<Key> key;  // none: storage only
        std::shared_ptr<Table> table;
    };
    std::mutex mutex_;
    std::vector<Kept> kept_;  // the most recently used first
};

}  // namespace zirvane
