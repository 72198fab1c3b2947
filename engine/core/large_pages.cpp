// engine/core/large_pages.cpp — pixels on large pages, and the scratch kept for reuse.
#include "engine/core/large_pages.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zirvane {
namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;
// Below half a large page the rounding up would waste more than it is worth:
// such a buffer (a 256 layer is 256 KiB) takes only a cache line's alignment.
constexpr std::size_t kSmallest = kLargePage / 2;
constexpr std::size_t kLine = 64;
// An operation holds at most two scratch buffers at once (a distortion's copy
// of its layer, difference emboss's copy and its rows aside).
constexpr std::size_t kSpareCount = 2;

std::size_t BytesFor(std::size_t count)
{
    const std::size_t bytes = count * sizeof(std::uint32_t);
    return bytes < kSmallest ? (bytes + kLine - 1) / kLine * kLine : (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

std::align_val_t AlignmentOf(std::size_t bytes) { return std::align_val_t(bytes < kSmallest ? kLine : kLargePage); }

std::uint32_t* Allocate(std::size_t bytes)
{
    auto* pixels = static_cast<std::uint32_t*>(::operator new(bytes, AlignmentOf(bytes)));
#if defined(MADV_HUGEPAGE)
    // Only a hint: without large pages the buffer works the same, more slowly.
    if (bytes >= kSmallest)
        madvise(pixels, bytes, MADV_HUGEPAGE);
#endif
    return pixels;
}

void Deallocate(std::uint32_t* pixels, std::size_t bytes) { ::operator delete(pixels, AlignmentOf(bytes)); }

struct Spare {
    std::size_t bytes;
    std::uint32_t* pixels;
};

// The kept scratch buffers, shared by every thread. Never destroyed, so that a
// buffer freed while the program ends still finds it.
class Spares {
public:
    static Spares& Kept()
    {
        static Spares* const spares = new Spares;
        return *spares;
    }

    // The smallest kept buffer of at least `bytes` (its size into `bytes`), or
    // a new one; when none is large enough the kept ones are given back first,
    // so that what is held never grows past what the operations hold at once.
    std::uint32_t* Take(std::size_t& bytes)
    {
        std::vector<Spare> smaller;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            auto best = kept_.end();
            for (auto s = kept_.begin(); s != kept_.end(); ++s)
                if (s->bytes >= bytes && (best == kept_.end() || s->bytes < best->bytes))
                    best = s;
            if (best != kept_.end()) {
                bytes = best->bytes;
                std::uint32_t* pixels = best->pixels;
                kept_.erase(best);
                return pixels;
            }
            smaller.swap(kept_);
        }
        for (const Spare& s : smaller)
            Deallocate(s.pixels, s.bytes);
        return Allocate(bytes);
    }

    void Give(std::uint32_t* pixels, std::size_t bytes)
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (kept_.size() < kSpareCount) {
                kept_.push_back({bytes, pixels});
                return;
            }
        }
        Deallocate(pixels, bytes);
    }

    void Release()
    {
        std::vector<Spare> all;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            all.swap(kept_);
        }
        for (const Spare& s : all)
            Deallocate(s.pixels, s.bytes);
    }

private:
    std::mutex lock_;
    std::vector<Spare> kept_;
};

}  // namespace

LargePagePixels::LargePagePixels(std::size_t count, Reuse reuse)
    : bytes_(BytesFor(count)),
      reuse_(bytes_ >= kSmallest ? reuse : Reuse::Never),
      pixels_(reuse_ == Reuse::Scratch ? Spares::Kept().Take(bytes_) : Allocate(bytes_))
{
}

LargePagePixels::~LargePagePixels() { Free(); }

LargePagePixels::LargePagePixels(LargePagePixels&& other) noexcept
    : bytes_(other.bytes_), reuse_(other.reuse_), pixels_(std::exchange(other.pixels_, nullptr))
{
}

LargePagePixels& LargePagePixels::operator=(LargePagePixels&& other) noexcept
{
    if (this != &other) {
        Free();
        bytes_ = other.bytes_;
        reuse_ = other.reuse_;
        pixels_ = std::exchange(other.pixels_, nullptr);
    }
    return *this;
}

void LargePagePixels::Free()
{
    if (!pixels_)
        return;
    if (reuse_ == Reuse::Scratch)
        Spares::Kept().Give(pixels_, bytes_);
    else
        Deallocate(pixels_, bytes_);
    pixels_ = nullptr;
}

void ReleaseSparePixels() { Spares::Kept().Release(); }

}  // namespace zirvane
