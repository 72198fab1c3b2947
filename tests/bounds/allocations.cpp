// Replaces the global operator new and delete to count what is held: each
// block carries its size in a header of its own.
#include "allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace zirvane::testing {
namespace {

std::atomic<std::size_t> held{0}, most{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Take(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t now = held += size;
    for (std::size_t seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
    }
    return block + kHeader;
}

void Give(void* pointer) noexcept
{
    if (!pointer)
        return;
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
    held -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

std::size_t BytesHeld() { return held; }
std::size_t MostHeld() { return most; }
void ResetMostHeld() { most = held.load(); }

}  // namespace zirvane::testing

void* operator new(std::size_t size) { return zirvane::testing::Take(size); }
void* operator new[](std::size_t size) { return zirvane::testing::Take(size); }
void operator delete(void* pointer) noexcept { zirvane::testing::Give(pointer); }
void operator delete[](void* pointer) noexcept { zirvane::testing::Give(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { zirvane::testing::Give(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { zirvane::testing::Give(pointer); }
