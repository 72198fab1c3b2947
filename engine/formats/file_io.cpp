#include "engine/formats/file_io.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace zirvane {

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

}  // namespace zirvane
