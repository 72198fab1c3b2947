// PNG files the fuzz targets' scratch folders hold.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zirvane::fuzzing {

inline void AppendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    const auto bigEndian = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(std::uint8_t(v >> shift));
    };
    bigEndian(std::uint32_t(data.size()));
    const std::size_t from = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    bigEndian(std::uint32_t(crc32(0, png.data() + from, uInt(png.size() - from))));
}

// A grey PNG of width x height whose image data inflates to `zeros` zero
// bytes: more than its pixels need when `zeros` is large, a few hundred
// times smaller than that as a file.
inline std::vector<std::uint8_t> GreyPngOfZeros(std::uint32_t width, std::uint32_t height, std::size_t zeros)
{
    std::vector<std::uint8_t> idat(compressBound(uLong(zeros)));
    uLongf length = uLongf(idat.size());
    const std::vector<std::uint8_t> raw(zeros, 0);
    if (compress2(idat.data(), &length, raw.data(), uLong(raw.size()), 9) != Z_OK)
        std::abort();
    idat.resize(length);
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(std::uint8_t(v >> shift));
    header.insert(header.end(), {8, 0, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", idat);
    AppendChunk(png, "IEND", {});
    return png;
}

}  // namespace zirvane::fuzzing
