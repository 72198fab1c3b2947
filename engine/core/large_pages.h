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
    // Scratch that one operation holds and the next one at the same side holds
    // again: a fresh 64 MiB buffer costs more in page faults than an
    // operation's whole pass over it, so a freed scratch buffer is kept for
    // the next of its size until ReleaseSparePixels.
    enum class Reuse { Never, Scratch };

    explicit LargePagePixels(std::size_t count, Reuse reuse = Reuse::Never);  // left uninitialised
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
    Reuse reuse_;
    std::uint32_t* pixels_;
};

// Gives the scratch buffers kept for reuse back to the system: a render at N
// does so when it ends, so that nothing it used stays held after it.
void ReleaseSparePixels();

}  // namespace zirvane
