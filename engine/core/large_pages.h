// Pixels for the layers and scratch of the operations at side N, on large
// pages where the system gives them: a 4096 layer is 64 MiB, and on ordinary
// 4 KiB pages reads far apart nearly each miss the address translation cache
// first, a fresh buffer takes a page fault every 4 KiB, and even a plain walk
// through a layer is slower.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zirvane {

class LargePagePixels {
public:
    explicit LargePagePixels(std::size_t count);  // left uninitialised
    ~LargePagePixels();
    LargePagePixels(LargePagePixels&& other) noexcept;
    LargePagePixels& operator=(LargePagePixels&& other) noexcept;
    LargePagePixels(const LargePagePixels&) = delete;
    LargePagePixels& operator=(const LargePagePixels&) = delete;

    std::uint32_t* data() { return pixels_; }
    const std::uint32_t* data() const { return pixels_; }

private:
    void Free();

    std::size_t bytes_;
    std::uint32_t* pixels_;
};

}  // namespace zirvane
