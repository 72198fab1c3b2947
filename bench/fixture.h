// The 255-record fixture the whole-texture benchmarks share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/file_io.h"

namespace zirvane::bench {

inline const std::vector<std::uint8_t>& Mixed255()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> file;
        ReadWholeFile(std::string(ZIRVANE_SOURCE_DIR) + "/tests/data/mixed_255.pxw", file, 1 << 20);
        return file;
    }();
    return bytes;
}

}  // namespace zirvane::bench
