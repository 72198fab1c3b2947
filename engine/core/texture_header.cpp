#include "engine/core/texture_header.h"

#include <algorithm>

#include "engine/core/record_walk.h"

namespace zirvane {
namespace {

constexpr std::uint8_t kMagic[] = {'P', 'X', 'W'};

}  // namespace

std::optional<TextureHeader> ReadTextureHeader(std::span<const std::uint8_t> file)
{
    if (file.size() < std::size_t(kTextureHeaderSize) || !std::equal(std::begin(kMagic), std::end(kMagic), file.begin()))
        return std::nullopt;
    return TextureHeader{file[3], file.subspan(kTextureHeaderSize)};
}

std::array<std::uint8_t, kTextureHeaderSize> TextureFileHeader(int count)
{
    return {kMagic[0], kMagic[1], kMagic[2], std::uint8_t(count & 0xFF)};
}

TextureBytes CheckTextureRecords(std::span<const std::uint8_t> file)
{
    const auto header = ReadTextureHeader(file);
    if (!header)
        return TextureBytes::NotTexture;
    if (header->body.size() > std::size_t(kListCapacity))
        return TextureBytes::TooLong;
    RecordWalk walk(header->body);
    for (int i = 0; i < header->count; ++i)
        if (!walk.Next())
            return TextureBytes::CutShort;
    return TextureBytes::Whole;
}

}  // namespace zirvane
