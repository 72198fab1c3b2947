#include "engine/formats/texture_file.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/guards.h"
#include "engine/replay/replay.h"

namespace zirvane {
namespace {

constexpr int kHeaderSize = 4;
constexpr const char* kTooLong = "File is too long: its filters do not fit in a texture (65,536 bytes at most)!";

// Where the records a file counts end, or -1 when the body runs out first.
int CountedLength(std::span<const std::uint8_t> body, int count)
{
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (at + kRecordSize > body.size())
            return -1;
        at += IsPicture(body[at]) ? kRecordSize + kPictureBytes : kRecordSize;
        if (at > body.size())
            return -1;
    }
    return int(at);
}

}  // namespace

FileReport CheckTextureBytes(std::span<const std::uint8_t> file)
{
    if (file.size() < kHeaderSize || file[0] != 'P' || file[1] != 'X' || file[2] != 'W')
        return FileReport::Problem(kNotPxw, kFileError);
    const int count = file[3];
    const auto body = file.subspan(kHeaderSize);
    if (body.size() > std::size_t(kListCapacity))
        return FileReport::Problem(kTooLong, kFileError);
    if (CountedLength(body, count) < 0)
        return FileReport::Problem("File is damaged: it ends before its last filter!", kFileError);
    return FileReport::Fine();
}

FileReport LoadTextureBytes(Engine& e, std::span<const std::uint8_t> file)
{
    if (FileReport check = CheckTextureBytes(file); !check.ok)
        return check;
    const int count = file[3];
    const auto body = file.subspan(kHeaderSize);

    {
        const DrawingOff drawingOff(e);
        for (int layer = 0; layer < kLayerCount; ++layer)
            BlankLayer(e, layer);
    }
    e.FilterCount = 0;
    e.FilterListLength = 0;
    e.PictureCount = 0;
    if (count == 0) {
        for (int layer = 0; layer < kLayerCount; ++layer)
            ShowLayer(e, layer);
        e.outlets().CountBoxChanged(0);
        return FileReport::Problem(kNoFilters, kError);
    }
    // Bytes after the counted records come along but are not replayed; the
    // next save drops them.
    std::copy(body.begin(), body.end(), e.FilterList.begin());
    const RecordingGuard recordingOn(e, true);
    FilterReplay(e, count);
    return FileReport::Fine();
}

FileReport LoadTextureFile(Engine& e, const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    // One byte more than the largest texture, so a longer file is seen as such.
    if (!ReadWholeFile(path, bytes, kHeaderSize + kListCapacity + 1)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec) &&
            std::filesystem::file_size(path, ec) > std::uintmax_t(kHeaderSize + kListCapacity))
            return FileReport::Problem(kTooLong, kFileError);
        return FileReport::Problem(kNotPxw, kFileError);
    }
    return LoadTextureBytes(e, bytes);
}

std::vector<std::uint8_t> TextureFileBytes(const Engine& e)
{
    std::vector<std::uint8_t> bytes(kHeaderSize + std::size_t(e.FilterListLength));
    bytes[0] = 'P';
    bytes[1] = 'X';
    bytes[2] = 'W';
    bytes[3] = std::uint8_t(e.FilterCount & 0xFF);  // the file keeps the count's low 8 bits
    std::copy_n(e.FilterList.begin(), e.FilterListLength, bytes.begin() + kHeaderSize);
    return bytes;
}

FileReport WriteTextureFile(const Engine& e, const std::string& path)
{
    return WriteFileAtomically(path, TextureFileBytes(e));
}

}  // namespace zirvane
