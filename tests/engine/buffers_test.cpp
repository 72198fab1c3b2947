// The pixel buffers: where each starts in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"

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

}  // namespace
}  // namespace zirvane
