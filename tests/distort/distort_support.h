// Small helpers shared by the distortion and blur tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/support.h"

namespace zirvane::testing {

inline std::uint32_t& At(Engine& e, int layer, int x, int y) { return e.pixels(layer)[(y & 255) * kSide + (x & 255)]; }
inline int ChannelOf(std::uint32_t p, int shift) { return int((p >> shift) & 255); }

// Per channel, the average of two pixels with the fraction dropped.
inline std::uint32_t Mid(std::uint32_t p, std::uint32_t q)
{
    std::uint32_t r = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        r |= std::uint32_t((ChannelOf(p, shift) + ChannelOf(q, shift)) / 2) << shift;
    return r;
}

// Red holds the column and green the row, so a sample tells where it was taken.
inline void FillRamp(Engine& e, int layer)
{
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            At(e, layer, x, y) = std::uint32_t(x << 16 | y << 8 | ((x ^ y) & 255));
}

inline void FillUniform(Engine& e, int layer, std::uint32_t colour) { e.pixels(layer).fill(colour); }

inline FilterRecord LastRecord(const Engine& e)
{
    FilterRecord r{};
    for (int i = 0; i < kRecordSize; ++i)
        r[i] = e.FilterList[e.FilterListLength - kRecordSize + i];
    return r;
}

// Remembers the inner gauge.
struct GaugeOutlets : Outlets {
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> positions;
    void InnerGaugeRange(int min, int max) override { ranges.emplace_back(min, max); }
    void InnerGaugePosition(int position) override { positions.push_back(position); }
};

}  // namespace zirvane::testing
