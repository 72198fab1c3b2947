#include "engine/formats/picture_file.h"

#include <algorithm>
#include <vector>

#include "engine/formats/texture_file.h"

namespace zirvane {

std::optional<PictureBytes> DecodeRawPicture(std::span<const std::uint8_t> file)
{
    if (file.size() != std::size_t(kPictureBytes))
        return std::nullopt;
    PictureBytes picture;
    std::copy(file.begin(), file.end(), picture.begin());
    return picture;
}

std::optional<PictureBytes> ReadRawPicture(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    // A short read of a file whose size is 8192 comes back short and is refused too.
    if (!ReadWholeFile(path, bytes, kPictureBytes))
        return std::nullopt;
    return DecodeRawPicture(bytes);
}

}  // namespace zirvane
