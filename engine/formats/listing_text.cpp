#include "engine/formats/listing_text.h"

#include <algorithm>

namespace zirvane::listing {
namespace {

int Width(ByteKind kind)
{
    return kind == ByteKind::Seed ? 4 : kind == ByteKind::Colour ? 3 : 1;
}

int Base64Digit(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

}  // namespace

std::vector<Parameter> ParametersOf(const OperationRow& row)
{
    std::vector<Parameter> parameters, extras;
    int coveredTo = 0;  // a seed or colour covers the bytes after its first
    for (int b = 0; b < 8; ++b) {
        const RecordByte& byte = row.bytes[b];
        if (byte.kind != ByteKind::Unused) {
            parameters.push_back({byte.name, byte.kind, b + 1, false});
            coveredTo = b + Width(byte.kind);
        } else if (b >= coveredTo) {
            std::string name = "b";
            name += char('1' + b);
            extras.push_back({std::move(name), ByteKind::Value, b + 1, true});
        }
    }
    parameters.insert(parameters.end(), extras.begin(), extras.end());
    return parameters;
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

int Column(std::string_view line, std::size_t at)
{
    return 1 + int(std::count_if(line.begin(), line.begin() + std::min(at, line.size()),
                                 [](char c) { return (std::uint8_t(c) & 0xC0) != 0x80; }));
}

ListingError FaultAt(int line, std::string_view text, std::size_t at, std::string message)
{
    return {line, Column(text, at), std::move(message)};
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseNumber(std::string_view text, std::uint64_t limit, std::uint64_t& value)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return false;
    value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0 || digit >= base)
            return false;
        value = value * base + digit;
        if (value > limit)
            return false;
    }
    return true;
}

std::string Quoted(std::string_view text)
{
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

std::optional<ListingError> SplitWords(int line, std::string_view text, std::vector<Word>& words)
{
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i == text.size() || text[i] == '#')
            return std::nullopt;
        Word word;
        word.at = i;
        while (i < text.size() && !IsBlank(text[i]) && text[i] != '=')
            ++i;
        word.key = text.substr(word.at, i - word.at);
        if (i < text.size() && text[i] == '=') {
            if (word.key.empty())
                return FaultAt(line, text, word.at, "a parameter name is missing before \"=\"");
            word.hasValue = true;
            word.valueAt = ++i;
            if (i < text.size() && text[i] == '"') {
                const std::size_t close = text.find('"', i + 1);
                if (close == std::string_view::npos)
                    return FaultAt(line, text, i, "the quoted value has no closing \"");
                word.valueAt = i + 1;
                word.value = text.substr(i + 1, close - i - 1);
                i = close + 1;
                if (i < text.size() && !IsBlank(text[i]))
                    return FaultAt(line, text, i, "a space must follow the closing \"");
            } else {
                while (i < text.size() && !IsBlank(text[i]))
                    ++i;
                word.value = text.substr(word.valueAt, i - word.valueAt);
            }
        }
        words.push_back(word);
    }
}

bool IsDataKey(std::string_view key) { return key == "hex" || key == "base64" || key == "file"; }

std::optional<ListingError> DecodeData(bool hex, std::span<const DataPiece> pieces, int endLine, int endColumn,
                                       std::vector<std::uint8_t>& bytes)
{
    std::uint32_t bits = 0;  // digits gathered, 4 or 6 bits each
    int gathered = 0, padding = 0;
    for (const DataPiece& piece : pieces) {
        const std::string_view text = piece.text.substr(piece.from, piece.size);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (IsBlank(c))
                continue;
            const auto fault = [&](std::string message) {
                return FaultAt(piece.line, piece.text, piece.from + i, std::move(message));
            };
            if (hex) {
                const int digit = HexDigit(c);
                if (digit < 0)
                    return fault("not a hex digit: " + Quoted(std::string_view(&c, 1)));
                bits = bits << 4 | unsigned(digit);
                if (++gathered == 2) {
                    bytes.push_back(std::uint8_t(bits));
                    bits = 0, gathered = 0;
                }
                continue;
            }
            if (c == '=') {
                if (gathered < 2 || gathered + padding == 4)
                    return fault("base64 padding \"=\" comes only at the end of a group of four");
                ++padding;
                continue;
            }
            if (padding)
                return fault("base64 data goes on after its padding \"=\"");
            const int digit = Base64Digit(c);
            if (digit < 0)
                return fault("not a base64 character: " + Quoted(std::string_view(&c, 1)));
            bits = bits << 6 | unsigned(digit);
            if (++gathered == 4) {
                bytes.push_back(std::uint8_t(bits >> 16));
                bytes.push_back(std::uint8_t(bits >> 8));
                bytes.push_back(std::uint8_t(bits));
                bits = 0, gathered = 0;
            }
        }
    }
    if (hex) {
        if (gathered)
            return ListingError{endLine, endColumn, "the hex data ends in half a byte"};
        return std::nullopt;
    }
    if ((gathered + padding) % 4 != 0)
        return ListingError{endLine, endColumn, "the base64 data ends inside a group of four characters"};
    // A padded group holds 2 (one "=") or 1 (two "=") bytes.
    if (padding) {
        bits <<= 6 * padding;
        bytes.push_back(std::uint8_t(bits >> 16));
        if (padding == 1)
            bytes.push_back(std::uint8_t(bits >> 8));
    }
    return std::nullopt;
}

}  // namespace zirvane::listing
