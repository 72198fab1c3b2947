#include "engine/formats/texture_at.h"

#include <vector>

#include "engine/core/texture_header.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/replay_at.h"

namespace zirvane {

FileReport RenderTextureBytesAt(std::span<const std::uint8_t> file, int side, std::optional<LayersAt>& layers)
{
    if (FileReport check = CheckTextureBytes(file); !check.ok)
        return check;
    if (ReadTextureHeader(file)->count == 0)
        return FileReport::Problem(kNoFilters, kError);
    layers = ReplayTextureAt(file, side);
    // Every reason the replay gives nothing for was ruled out above.
    return layers ? FileReport::Fine() : FileReport::Problem(kNotPxw, kFileError);
}

FileReport RenderTextureFileAt(const std::string& path, int side, std::optional<LayersAt>& layers)
{
    std::vector<std::uint8_t> bytes;
    if (FileReport read = ReadTextureFile(path, bytes); !read.ok)
        return read;
    return RenderTextureBytesAt(bytes, side, layers);
}

std::string RenderSidesText()
{
    std::string text;
    for (std::size_t i = 0; i < kRenderSides.size(); ++i) {
        if (i > 0)
            text += i + 1 == kRenderSides.size() ? " or " : ", ";
        text += std::to_string(kRenderSides[i]);
    }
    return text;
}

}  // namespace zirvane
