// engine/core/large_pages.cpp — scratch pixels on large pages.
#include "engine/core/large_pages.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zirvane {
namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

}  // namespace

LargePagePixels::LargePagePixels(std::size_t count)
    : bytes_((count * sizeof(std::uint32_t) + kLargePage - 1) / kLargePage * kLargePage),
      pixels_(static_cast<std::uint32_t*>(::operator new(bytes_, std::align_val_t(kLargePage))))
{
#if defined(MADV_HUGEPAGE)
    // Only a hint: without large pages the buffer works the same, more slowly.
    madvise(pixels_, bytes_, MADV_HUGEPAGE);
#endif
}

LargePagePixels::~LargePagePixels() { ::operator delete(pixels_, std::align_val_t(kLargePage)); }

}  // namespace zirvane
