// engine/core/large_pages.cpp — pixels on large pages.
#include "engine/core/large_pages.h"

#include <new>
#include <utility>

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

std::size_t BytesFor(std::size_t count)
{
    const std::size_t bytes = count * sizeof(std::uint32_t);
    return bytes < kSmallest ? (bytes + kLine - 1) / kLine * kLine : (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

std::align_val_t AlignmentOf(std::size_t bytes) { return std::align_val_t(bytes < kSmallest ? kLine : kLargePage); }

}  // namespace

LargePagePixels::LargePagePixels(std::size_t count)
    : bytes_(BytesFor(count)), pixels_(static_cast<std::uint32_t*>(::operator new(bytes_, AlignmentOf(bytes_))))
{
#if defined(MADV_HUGEPAGE)
    // Only a hint: without large pages the buffer works the same, more slowly.
    if (bytes_ >= kSmallest)
        madvise(pixels_, bytes_, MADV_HUGEPAGE);
#endif
}

LargePagePixels::~LargePagePixels() { Free(); }

LargePagePixels::LargePagePixels(LargePagePixels&& other) noexcept
    : bytes_(other.bytes_), pixels_(std::exchange(other.pixels_, nullptr))
{
}

LargePagePixels& LargePagePixels::operator=(LargePagePixels&& other) noexcept
{
    if (this != &other) {
        Free();
        bytes_ = other.bytes_;
        pixels_ = std::exchange(other.pixels_, nullptr);
    }
    return *this;
}

void LargePagePixels::Free()
{
    if (pixels_)
        ::operator delete(pixels_, AlignmentOf(bytes_));
}

}  // namespace zirvane
