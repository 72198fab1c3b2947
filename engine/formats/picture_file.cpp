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

std::optional<PictureBytes> ReadRawPicture(const std::string& path, std::string& reason)
{
    std::vector<std::uint8_t> bytes;
    // A short read of a file whose size is 8192 comes back short and is refused too.
    const FileRead read = ReadFileBytes(path, bytes, kPictureBytes);
    reason = read.reason;
    if (read.result != ReadResult::Read)
        return std::nullopt;
    return DecodeRawPicture(bytes);
}

std::optional<PictureBytes> ReadRawPicture(const std::string& path)
{
    std::string ignored;
    return ReadRawPicture(path, ignored);
}

}  // namespace zirvane
