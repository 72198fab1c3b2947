// Small helpers shared by the colour tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace zirvane::testing {

inline constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// Pixel i holds the byte value i & 255 in all three channels, so each value
// 0..255 appears in every channel.
inline void FillGreyRamp(Engine& e, int layer)
{
    for (int i = 0; i < kPixels; ++i)
        e.pixels(layer)[i] = std::uint32_t(i & 255) * 0x010101u;
}

// Distinct, unrelated bytes in the three channels.
inline void FillMixed(Engine& e, int layer, std::uint32_t seed)
{
    for (int i = 0; i < kPixels; ++i)
        e.pixels(layer)[i] = (std::uint32_t(i) * 2654435761u + seed) >> 8;
}

// The order in which an operation showed layers and wrote the count box.
struct EventLog : Outlets {
    std::vector<std::string> events;
    void LayerShown(int layer, const Layer&) override { events.push_back("show " + std::to_string(layer)); }
    void CountBoxChanged(int count) override { events.push_back("count " + std::to_string(count)); }
};

// Runs op(e, layer, channel) on a layer whose chosen channel is `in`
// everywhere and whose other two channels hold bytes that must survive, and
// checks that exactly the chosen channel became `expected`.
template <typename Op>
::testing::AssertionResult ChangesOnlyChannel(int channel, int in, int expected, Op op)
{
    Engine e;
    const int shift = ChannelShift(channel);
    const std::uint32_t others = 0xA5C3E1u & ChannelMask(channel);
    e.pixels(2).fill(others | std::uint32_t(in) << shift);
    op(e, 2, channel);
    const std::uint32_t want = others | std::uint32_t(expected) << shift;
    for (std::uint32_t p : e.pixels(2))
        if (p != want)
            return ::testing::AssertionFailure() << "channel " << channel << ": got " << std::hex << p
                                                 << ", want " << want;
    return ::testing::AssertionSuccess();
}

inline FilterRecord LastRecord(const Engine& e)
{
    FilterRecord r{};
    for (int k = 0; k < kRecordSize; ++k)
        r[k] = e.FilterList[e.FilterListLength - kRecordSize + k];
    return r;
}

}  // namespace zirvane::testing
