// Four pixels at a time as one 16-byte vector (GCC and Clang vector types),
// for the layer operations whose per-byte arithmetic then compiles to a few
// vector instructions per four pixels. Operators work lane by lane and wrap
// within a lane, with no promotion to int.
#pragma once

#include <cstdint>
#include <cstring>

namespace zirvane {

// The 16 bytes of four pixels.
typedef std::uint8_t ByteLanes __attribute__((vector_size(16)));
// Eight lanes, each holding two bytes of one pixel (B and G, or R and the top byte).
typedef std::uint16_t WordLanes __attribute__((vector_size(16)));
// Four pixel words.
typedef std::uint32_t PixelLanes __attribute__((vector_size(16)));

inline constexpr int kLanePixels = 4;

template <typename Lanes>
Lanes LoadLanes(const std::uint32_t* pixels)
{
    Lanes lanes;
    std::memcpy(&lanes, pixels, sizeof lanes);
    return lanes;
}

// Stores four pixels with their top bytes cleared.
template <typename Lanes>
void StoreColourLanes(std::uint32_t* pixels, Lanes lanes)
{
    const PixelLanes words = reinterpret_cast<PixelLanes>(lanes) & 0xFFFFFFu;
    std::memcpy(pixels, &words, sizeof words);
}

}  // namespace zirvane
