// A window stand-in that remembers everything the engine told it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace zirvane::testing {

struct RecordingOutlets : Outlets {
    // Layer views and the count box in the order they were written: "show 2", "count 1".
    std::vector<std::string> events;
    std::vector<int> shown;
    std::vector<int> counts;
    // The replay gauge and the event pumps between replayed records.
    int gaugeMin = -1, gaugeMax = -1, pumps = 0;
    std::vector<int> positions;
    // The gauge inside one long operation.
    std::vector<std::pair<int, int>> innerRanges;
    std::vector<int> innerPositions;

    void LayerShown(int layer, const Layer&) override
    {
        shown.push_back(layer);
        events.push_back("show " + std::to_string(layer));
    }
    void CountBoxChanged(int count) override
    {
        counts.push_back(count);
        events.push_back("count " + std::to_string(count));
    }
    void ReplayGaugeRange(int min, int max) override { gaugeMin = min, gaugeMax = max; }
    void ReplayGaugePosition(int position) override { positions.push_back(position); }
    void InnerGaugeRange(int min, int max) override { innerRanges.emplace_back(min, max); }
    void InnerGaugePosition(int position) override { innerPositions.push_back(position); }
    void PumpEvents() override { ++pumps; }
};

}  // namespace zirvane::testing
