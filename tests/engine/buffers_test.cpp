// The pixel buffers: where each starts in memory, and the scratch the
// operations at side N hold again from one to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/large_pages.h"
#include "engine/core/layers_at.h"

namespace zirvane {
namespace {

TEST(Buffers, EveryBufferOfEveryEngineStartsOnACacheLine)
{
    // Several engines, so that one that happens to land on a line proves nothing alone.
    std::vector<std::unique_ptr<Engine>> engines;
    for (int n = 0; n < 5; ++n)
        engines.push_back(std::make_unique<Engine>());
    for (const auto& e : engines)
        for (int buffer = 0; buffer < kBufferCount; ++buffer)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e->pixels(buffer).data()) % Engine::kBufferAlignment, 0u)
                << "buffer " << buffer;
}

TEST(Buffers, EveryLayerAtEverySideStartsOnACacheLineAndIsBlack)
{
    for (const int side : kRenderSides) {
        const LayersAt layers(side);
        for (int layer = 0; layer < kLayerCount; ++layer) {
            const std::uint32_t* pixels = layers.pixels(layer);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pixels) % Engine::kBufferAlignment, 0u)
                << "side " << side << " layer " << layer;
            EXPECT_TRUE(std::all_of(pixels, pixels + layers.count(), [](std::uint32_t p) { return p == 0; }))
                << "side " << side << " layer " << layer;
        }
    }
}

// Scratch is taken and given back in the order of each case's steps; every
// buffer held at once must be memory of its own, whole, and a buffer given
// back must serve the next request it is large enough for.
TEST(Buffers, ScratchHeldAtOnceNeverSharesMemoryAndAFreedBufferServesTheNext)
{
    constexpr std::size_t kMiB = std::size_t(1) << 18;  // in pixels
    struct Step {
        int slot;           // which of three holders
        std::size_t count;  // pixels to take; 0 gives the slot's buffer back
        int reusedFrom;     // the slot whose last buffer this one must be, or -1
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one after another", {{0, 16 * kMiB, -1}, {0, 0, -1}, {1, 16 * kMiB, 0}}},
        {"two held, a third while both are", {{0, 16 * kMiB, -1}, {1, 16 * kMiB, -1}, {2, 16 * kMiB, -1}}},
        {"a smaller one after a larger", {{0, 16 * kMiB, -1}, {0, 0, -1}, {1, 5 * kMiB, 0}, {2, 16 * kMiB, -1}}},
        {"a larger one after a smaller", {{0, 2 * kMiB, -1}, {0, 0, -1}, {1, 16 * kMiB, -1}, {2, 2 * kMiB, -1}}},
        {"more given back than are kept",
         {{0, 4 * kMiB, -1}, {1, 4 * kMiB, -1}, {2, 4 * kMiB, -1}, {0, 0, -1}, {1, 0, -1}, {2, 0, -1},
          {0, 4 * kMiB, -1}, {1, 4 * kMiB, -1}, {2, 4 * kMiB, -1}}},
    };
    for (const Case& c : cases) {
        ReleaseSparePixels();
        std::optional<LargePagePixels> held[3];
        std::size_t counts[3] = {};
        const std::uint32_t* last[3] = {};
        for (const Step& step : c.steps) {
            if (step.count == 0) {
                last[step.slot] = held[step.slot]->data();
                held[step.slot].reset();
                continue;
            }
            held[step.slot].emplace(step.count, LargePagePixels::Reuse::Scratch);
            counts[step.slot] = step.count;
            std::fill_n(held[step.slot]->data(), step.count, std::uint32_t(step.slot + 1));
            if (step.reusedFrom >= 0) {
                EXPECT_EQ(held[step.slot]->data(), last[step.reusedFrom]) << c.name;
            }
            for (int other = 0; other < 3; ++other) {
                if (!held[other])
                    continue;
                EXPECT_TRUE(std::all_of(held[other]->data(), held[other]->data() + counts[other],
                                        [other](std::uint32_t p) { return p == std::uint32_t(other + 1); }))
                    << c.name << ": slot " << other << " was written through another";
            }
        }
    }
    ReleaseSparePixels();
}

}  // namespace
}  // namespace zirvane
