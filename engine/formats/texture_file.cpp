#include "engine/formats/texture_file.h"

#include <algorithm>

#include "engine/core/guards.h"
#include "engine/replay/replay.h"

namespace zirvane {

FileReport CheckTextureBytes(std::span<const std::uint8_t> file)
{
    switch (CheckTextureRecords(file)) {
    case TextureBytes::Whole:
        return FileReport::Fine();
    case TextureBytes::NotTexture:
        return FileReport::Problem(kNotPxw, kFileError);
    case TextureBytes::TooLong:
        return FileReport::Problem(kTooLong, kFileError);
    case TextureBytes::CutShort:
        break;
    }
    return FileReport::Problem(kDamaged, kFileError);
}

FileReport LoadTextureBytes(Engine& e, std::span<const std::uint8_t> file)
{
    if (FileReport check = CheckTextureBytes(file); !check.ok)
        return check;
    const auto [count, body] = *ReadTextureHeader(file);

    {
        const DrawingOff drawingOff(e);
        for (int layer = 0; layer < kLayerCount; ++layer)
            BlankLayer(e, layer);
    }
    e.FilterCount = 0;
    e.FilterListLength = 0;
    e.PictureCount = 0;
    // The box shows the empty list now: every record the replay rewrites
    // counts up from here, and a file whose records are all skipped stays at 0.
    e.outlets().CountBoxChanged(0);
    if (count == 0) {
        for (int layer = 0; layer < kLayerCount; ++layer)
            ShowLayer(e, layer);
        return FileReport::Problem(kNoFilters, kError);
    }
    // Bytes after the counted records come along but are not replayed; the
    // next save drops them.
    std::copy(body.begin(), body.end(), e.FilterList.begin());
    const RecordingGuard recordingOn(e, true);
    FilterReplay(e, count);
    return FileReport::Fine();
}

FileReport ReadTextureFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    // One byte more than the largest texture, so a longer file is seen as such.
    const FileRead read = ReadFileBytes(path, bytes, kLongestTextureFile + 1);
    if (read.result == ReadResult::TooLong)
        return FileReport::Problem(kTooLong, kFileError);
    if (read.result == ReadResult::Failed)
        return FileReport::Problem(kNotPxw, kFileError, read.reason);
    return CheckTextureBytes(bytes);
}

FileReport LoadTextureFile(Engine& e, const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    if (FileReport read = ReadTextureFile(path, bytes); !read.ok)
        return read;
    return LoadTextureBytes(e, bytes);
}

std::vector<std::uint8_t> TextureFileBytes(const Engine& e)
{
    std::vector<std::uint8_t> bytes(kTextureHeaderSize + std::size_t(e.FilterListLength));
    const auto header = TextureFileHeader(e.FilterCount);  // the file keeps the count's low 8 bits
    std::copy(header.begin(), header.end(), bytes.begin());
    std::copy_n(e.FilterList.begin(), e.FilterListLength, bytes.begin() + kTextureHeaderSize);
    return bytes;
}

FileReport WriteTextureFile(const Engine& e, const std::string& path)
{
    return WriteFileAtomically(path, TextureFileBytes(e));
}

}  // namespace zirvane
