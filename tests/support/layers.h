// Pixels for the tests: where a pixel is, its channel bytes, and the fills
// the tests start from.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/engine.h"

namespace zirvane::testing {

inline constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }

// Pixel (x, y) of a buffer, both wrapping through the layer.
inline std::uint32_t& At(Engine& e, int layer, int x, int y) { return e.pixels(layer)[(y & 255) * kSide + (x & 255)]; }
inline std::uint32_t At(const Engine& e, int layer, int x, int y)
{
    return e.pixels(layer)[(y & 255) * kSide + (x & 255)];
}

// A channel's byte, by its bit shift (16 R, 8 G, 0 B) or by its number (0 R, 1 G, 2 B).
inline int ChannelOf(std::uint32_t p, int shift) { return int((p >> shift) & 255); }
inline std::uint32_t ChannelByte(std::uint32_t p, int channel) { return (p >> ChannelShift(channel)) & 255; }

// Per channel, the average of two pixels with the fraction dropped.
inline std::uint32_t Mid(std::uint32_t p, std::uint32_t q)
{
    std::uint32_t r = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        r |= std::uint32_t((ChannelOf(p, shift) + ChannelOf(q, shift)) / 2) << shift;
    return r;
}

// The low 24 bits of a multiplicative hash of the pixel index: every pixel
// differs from its neighbours.
inline void FillLayer(Engine& e, int layer, std::uint32_t seed)
{
    for (int i = 0; i < kPixels; ++i)
        e.pixels(layer)[i] = (std::uint32_t(i) * 2654435761u + seed) & 0xFFFFFF;
}

// The high 24 bits of the same hash: distinct, unrelated bytes in the three channels.
inline void FillMixed(Engine& e, int layer, std::uint32_t seed)
{
    for (int i = 0; i < kPixels; ++i)
        e.pixels(layer)[i] = (std::uint32_t(i) * 2654435761u + seed) >> 8;
}

// Sets the top byte of every pixel, which no valid layer holds, so that a kept
// or a cleared top byte shows.
inline void SetTopBytes(Engine& e, int layer)
{
    for (std::uint32_t& p : e.pixels(layer))
        p |= 0xFF000000u;
}

// A layer whose three channels run through every byte value in different orders.
inline void FillEveryByte(Engine& e, int layer, std::uint32_t salt)
{
    for (std::uint32_t i = 0; i < kPixels; ++i)
        e.pixels(layer)[i] = Rgb((i + salt) & 255, (i * 7 + (i >> 8) + salt * 3) & 255, (i * 13 + (i >> 8) * 5) & 255);
}

// All four layers so filled, each with its own salt.
inline void FillAll(Engine& e)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        FillEveryByte(e, layer, 41u * std::uint32_t(layer) + 3);
}

// Pixel i holds the byte value i & 255 in all three channels, so each value
// 0..255 appears in every channel.
inline void FillGreyRamp(Engine& e, int layer)
{
    for (int i = 0; i < kPixels; ++i)
        e.pixels(layer)[i] = std::uint32_t(i & 255) * 0x010101u;
}

// Red holds the column and green the row, so a sample tells where it was taken.
inline void FillRamp(Engine& e, int layer)
{
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            At(e, layer, x, y) = std::uint32_t(x << 16 | y << 8 | ((x ^ y) & 255));
}

inline void FillUniform(Engine& e, int layer, std::uint32_t colour) { e.pixels(layer).fill(colour); }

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

}  // namespace zirvane::testing
