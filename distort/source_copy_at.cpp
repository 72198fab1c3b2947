// distort/source_copy_at.cpp — the source copy of the sampling kernels at side N.
#include "distort/source_copy_at.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zirvane {
namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

}  // namespace

SourceCopyAt::SourceCopyAt(const LayersAt& t, int layer)
    : bytes_((t.count() * sizeof(std::uint32_t) + kLargePage - 1) / kLargePage * kLargePage),
      pixels_(static_cast<std::uint32_t*>(::operator new(bytes_, std::align_val_t(kLargePage))))
{
#if defined(MADV_HUGEPAGE)
    // Only a hint: without large pages the copy works the same, more slowly.
    madvise(pixels_, bytes_, MADV_HUGEPAGE);
#endif
    std::copy_n(t.pixels(layer), t.count(), pixels_);
}

SourceCopyAt::~SourceCopyAt() { ::operator delete(pixels_, std::align_val_t(kLargePage)); }

}  // namespace zirvane
