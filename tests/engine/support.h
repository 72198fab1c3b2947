// Small helpers shared by the engine tests.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/records.h"

namespace zirvane::testing {

// Remembers what the engine told its window.
struct RecordingOutlets : Outlets {
    std::vector<int> shown;
    std::vector<int> counts;
    std::vector<int> positions;
    int gaugeMin = -1, gaugeMax = -1, pumps = 0;
    void LayerShown(int layer, const Layer&) override { shown.push_back(layer); }
    void CountBoxChanged(int count) override { counts.push_back(count); }
    void ReplayGaugeRange(int min, int max) override { gaugeMin = min, gaugeMax = max; }
    void ReplayGaugePosition(int position) override { positions.push_back(position); }
    void PumpEvents() override { ++pumps; }
};

inline std::vector<std::uint8_t> Pxw(int count, const std::vector<std::vector<std::uint8_t>>& records)
{
    std::vector<std::uint8_t> file{'P', 'X', 'W', std::uint8_t(count)};
    for (const auto& r : records)
        std::copy(r.begin(), r.end(), std::back_inserter(file));
    return file;
}

// A picture record with its 8192 bytes, every byte `fill`.
inline std::vector<std::uint8_t> PictureRecord(int layer, std::uint32_t c0, std::uint32_t c1, std::uint8_t fill)
{
    std::vector<std::uint8_t> r(kRecordSize + kPictureBytes, fill);
    const std::uint8_t header[kRecordSize] = {40, std::uint8_t(layer), std::uint8_t(c0 >> 16), std::uint8_t(c0 >> 8),
                                              std::uint8_t(c0), std::uint8_t(c1 >> 16), std::uint8_t(c1 >> 8),
                                              std::uint8_t(c1), 0};
    std::copy(std::begin(header), std::end(header), r.begin());
    return r;
}

inline void FillLayer(Engine& e, int layer, std::uint32_t seed)
{
    for (int i = 0; i < kPixels; ++i)
        e.pixels(layer)[i] = (std::uint32_t(i) * 2654435761u + seed) & 0xFFFFFF;
}

inline std::string TempPath(const std::string& name)
{
    return std::string(::testing::TempDir()) + "zirvane_" + name;
}

}  // namespace zirvane::testing
