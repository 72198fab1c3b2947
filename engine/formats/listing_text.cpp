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

Lines::Lines(std::string_view text) : rest_(text)
{
    if (rest_.substr(0, 3) == "\xEF\xBB\xBF")
        rest_.remove_prefix(3);
}

std::optional<std::string_view> Lines::Next()
{
    if (done_)
        return std::nullopt;
    const std::size_t end = rest_.find_first_of("\r\n");
    last_ = rest_.substr(0, end);
    ++number_;
    if (end == std::string_view::npos) {
        done_ = true;
    } else {
        const bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
        rest_.remove_prefix(end + (crlf ? 2 : 1));
    }
    return last_;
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

std::optional<ListingError> SplitWords(int line, std::string_view text, std::vector<Word>& words)
{
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i == text.size() || text[i] == '#')
            return std::nullopt;
        if (words.size() == std::size_t(kMostWords))
            return FaultAt(line, text, i, "a statement has at most " + std::string(kMostWordsText) + " words");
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

std::optional<ListingError> DataDecoder::Feed(const DataPiece& piece, std::vector<std::uint8_t>& bytes)
{
    const std::string_view text = piece.text.substr(piece.from, piece.size);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c))
            continue;
        const auto fault = [&](std::string message) {
            return FaultAt(piece.line, piece.text, piece.from + i, std::move(message));
        };
        if (hex_) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return fault("not a hex digit: " + Quoted(std::string_view(&c, 1)));
            bits_ = bits_ << 4 | unsigned(digit);
            if (++gathered_ == 2) {
                bytes.push_back(std::uint8_t(bits_));
                bits_ = 0, gathered_ = 0;
            }
            continue;
        }
        if (c == '=') {
            if (gathered_ < 2 || gathered_ + padding_ == 4)
                return fault("base64 padding \"=\" comes only at the end of a group of four");
            ++padding_;
            continue;
        }
        if (padding_)
            return fault("base64 data goes on after its padding \"=\"");
        const int digit = Base64Digit(c);
        if (digit < 0)
            return fault("not a base64 character: " + Quoted(std::string_view(&c, 1)));
        bits_ = bits_ << 6 | unsigned(digit);
        if (++gathered_ == 4) {
            bytes.push_back(std::uint8_t(bits_ >> 16));
            bytes.push_back(std::uint8_t(bits_ >> 8));
            bytes.push_back(std::uint8_t(bits_));
            bits_ = 0, gathered_ = 0;
        }
    }
    return std::nullopt;
}

std::optional<ListingError> DataDecoder::Finish(int endLine, int endColumn, std::vector<std::uint8_t>& bytes)
{
    if (hex_) {
        if (gathered_)
            return ListingError{endLine, endColumn, "the hex data ends in half a byte"};
        return std::nullopt;
    }
    if ((gathered_ + padding_) % 4 != 0)
        return ListingError{endLine, endColumn, "the base64 data ends inside a group of four characters"};
    // A padded group holds 2 (one "=") or 1 (two "=") bytes.
    if (padding_) {
        const std::uint32_t bits = bits_ << (6 * padding_);
        bytes.push_back(std::uint8_t(bits >> 16));
        if (padding_ == 1)
            bytes.push_back(std::uint8_t(bits >> 8));
    }
    return std::nullopt;
}

}  // namespace zirvane::listing
