#include "engine/formats/recovery_file.h"

#include <algorithm>
#include <string_view>

namespace zirvane {
namespace {

constexpr std::string_view kMagic = "Zirvane recovery\n";
static_assert(kMagic.size() == 17);

void PutText(std::vector<std::uint8_t>& bytes, const std::string& text)
{
    const std::size_t length = text.size() <= kLongestRecoveryText ? text.size() : 0;
    bytes.push_back(std::uint8_t(length >> 8));
    bytes.push_back(std::uint8_t(length & 0xFF));
    bytes.insert(bytes.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
}

// Takes a length-prefixed text off the front of `rest`; false when it is cut short.
bool TakeText(std::span<const std::uint8_t>& rest, std::string& text)
{
    if (rest.size() < 2)
        return false;
    const std::size_t length = std::size_t(rest[0]) << 8 | rest[1];
    if (rest.size() - 2 < length)
        return false;
    text.assign(rest.begin() + 2, rest.begin() + 2 + std::ptrdiff_t(length));
    rest = rest.subspan(2 + length);
    return true;
}

}  // namespace

std::vector<std::uint8_t> RecoveryFileBytes(const Recovery& recovery)
{
    std::vector<std::uint8_t> bytes(kMagic.begin(), kMagic.end());
    PutText(bytes, recovery.file);
    PutText(bytes, recovery.name);
    bytes.insert(bytes.end(), recovery.texture.begin(), recovery.texture.end());
    return bytes;
}

std::optional<Recovery> ReadRecoveryBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return std::nullopt;
    std::span<const std::uint8_t> rest = bytes.subspan(kMagic.size());
    Recovery recovery;
    if (!TakeText(rest, recovery.file) || !TakeText(rest, recovery.name) || !CheckTextureBytes(rest).ok)
        return std::nullopt;
    recovery.texture.assign(rest.begin(), rest.end());
    return recovery;
}

}  // namespace zirvane
