#include "engine/texture_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/replay.h"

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
        at += body[at] == kPictureOpcode ? kRecordSize + kPictureBytes : kRecordSize;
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

    e.DrawingEnabled = false;
    for (int layer = 0; layer < kLayerCount; ++layer)
        BlankLayer(e, layer);
    e.DrawingEnabled = true;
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
    const bool recording = e.RecordingEnabled;
    e.RecordingEnabled = true;
    FilterReplay(e, count);
    e.RecordingEnabled = recording;
    return FileReport::Fine();
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<std::uint8_t> data;
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        data.insert(data.end(), chunk, chunk + in.gcount());
        if (data.size() > limit)
            return false;
    }
    if (in.bad())
        return false;
    bytes = std::move(data);
    return true;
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

FileReport WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::random_device random;
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".tmp";
    hidden += std::to_string(random());
    const fs::path temporary = target.parent_path() / hidden;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return FileReport::Problem(kCreationFailed, kFileError);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return FileReport::Problem("File could not be written completely; the old file is kept.", kFileError);
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return FileReport::Problem(kCreationFailed, kFileError);
    }
    return FileReport::Fine();
}

FileReport WriteTextureFile(const Engine& e, const std::string& path)
{
    return WriteFileAtomically(path, TextureFileBytes(e));
}

}  // namespace zirvane
