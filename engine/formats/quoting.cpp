#include "engine/formats/quoting.h"

#include <cstdint>

namespace zirvane {
namespace {

void AppendEscape(std::string& out, std::uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

// The length of the UTF-8 character at the start of `text`, or 0 when it is
// no well-formed character (a stray continuation byte, an overlong or cut
// sequence, a surrogate or a value past U+10FFFF).
std::size_t CharacterLength(std::string_view text)
{
    const auto at = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t lead = at(0);
    std::size_t length = 0;
    std::uint32_t value = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, value = lead & 0x1Fu, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, value = lead & 0x0Fu, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, value = lead & 0x07u, least = 0x10000;
    else
        return 0;
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (at(i) & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

std::string Escaped(std::string_view text, std::size_t most, bool inQuotes)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t byte = std::uint8_t(text[i]);
        std::size_t length = byte < 0x80 ? 1 : CharacterLength(text.substr(i));
        if (i + (length ? length : 1) > most)
            break;
        if (length == 0) {
            AppendEscape(out, byte);
            i += 1;
            continue;
        }
        // U+0080-U+009F are the C1 controls, which some terminals obey too.
        const bool control = byte < 0x20 || byte == 0x7F || (byte == 0xC2 && std::uint8_t(text[i + 1]) < 0xA0);
        if (control) {
            for (std::size_t k = 0; k < length; ++k)
                AppendEscape(out, std::uint8_t(text[i + k]));
        } else if (byte == '\\' || (inQuotes && byte == '"')) {
            out += '\\';
            out += char(byte);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    if (i < text.size())
        out += "...";
    return out;
}

}  // namespace

std::string Shown(std::string_view text, std::size_t most) { return Escaped(text, most, false); }

std::string Quoted(std::string_view text) { return '"' + Escaped(text, kShownBytes, true) + '"'; }

}  // namespace zirvane
