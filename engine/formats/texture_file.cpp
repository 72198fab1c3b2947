#include "engine/formats/texture_file.h"

#include <algorithm>

#include "engine/core/guards.h"
#include "engine/core/record_walk.h"
#include "engine/replay/replay.h"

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

FileReport CheckTextureBytes(std::span<const std::uint8_t> file)
{
    const auto header = ReadTextureHeader(file);
    if (!header)
        return FileReport::Problem(kNotPxw, kFileError);
    if (header->body.size() > std::size_t(kListCapacity))
        return FileReport::Problem(kTooLong, kFileError);
    RecordWalk walk(header->body);
    for (int i = 0; i < header->count; ++i)
        if (!walk.Next())
            return FileReport::Problem(kDamaged, kFileError);
    return FileReport::Fine();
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
