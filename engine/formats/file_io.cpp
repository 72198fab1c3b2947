#include "engine/formats/file_io.h"

#include <algorithm>
#include <random>

namespace zirvane {
namespace {

constexpr std::string_view kLeftoverPrefix = ".zirvane-";
constexpr std::string_view kLeftoverSuffix = ".tmp";
constexpr int kLeftoverDigits = 12;

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    return ReadFileBytes(path, bytes, limit).result == ReadResult::Read;
}

FileReport WriteStandardOutput(std::string_view text)
{
    return WriteStandardOutput(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string SaveLeftoverName()
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::string name(kLeftoverPrefix);
    for (int i = 0; i < kLeftoverDigits; ++i)
        name += kDigits[random() & 15];
    name += kLeftoverSuffix;
    return name;
}

bool IsSaveLeftover(std::string_view fileName)
{
    if (fileName.size() != kLeftoverPrefix.size() + kLeftoverDigits + kLeftoverSuffix.size() ||
        !fileName.starts_with(kLeftoverPrefix) || !fileName.ends_with(kLeftoverSuffix))
        return false;
    const std::string_view digits = fileName.substr(kLeftoverPrefix.size(), kLeftoverDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace zirvane
