// The text of texture listings as their reader and writer share it: the names
// of a record's parameters, the statement words, numbers, quoting, hex and
// base64 data, and the line and column a fault is reported at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/listing.h"
#include "engine/replay/dispatch.h"

namespace zirvane::listing {

inline constexpr const char* kRaw = "raw";
inline constexpr const char* kTrailing = "trailing";
inline constexpr const char* kBlockEnd = "end";
inline constexpr int kBytesPerLine = 32;  // a hex block line is one picture row

// A named statement's parameter: a byte of the row, or "bK" for a byte of the
// record that no parameter of the row covers.
struct Parameter {
    std::string name;
    ByteKind kind;  // Value for a "bK" byte
    int byte;       // the record byte it starts at, 1-8
    bool extra;     // a "bK" byte, listed only when it is not 0
};

// The row's parameters in record order, then its "bK" bytes.
std::vector<Parameter> ParametersOf(const OperationRow& row);

// The listing's lines, without a UTF-8 byte order mark before the first and
// without the \r of a CRLF line end.
std::vector<std::string_view> SplitLines(std::string_view text);

// The column of offset `at` in a line: characters from 1, UTF-8 continuation
// bytes not counted, a tab as one.
int Column(std::string_view line, std::size_t at);
// A fault at offset `at` of line number `line` (its text `text`).
ListingError FaultAt(int line, std::string_view text, std::size_t at, std::string message);

bool IsBlank(char c);
// 0-15 for a hex digit of either case, otherwise -1.
int HexDigit(char c);
// Decimal, or hex after 0x; no sign. False when malformed or above limit.
bool ParseNumber(std::string_view text, std::uint64_t limit, std::uint64_t& value);
// The text in double quotes, as messages show what was written.
std::string Quoted(std::string_view text);

// One word of a statement line: NAME, or NAME=VALUE (a value in double quotes
// may hold spaces). Offsets are into the line.
struct Word {
    std::string_view key;
    std::string_view value;
    bool hasValue = false;
    std::size_t at = 0;       // where the word starts
    std::size_t valueAt = 0;  // where its value starts
};

// The words of line number `line` up to its end or a word starting with #;
// the fault when a name, quote or space is missing.
std::optional<ListingError> SplitWords(int line, std::string_view text, std::vector<Word>& words);

// hex=, base64= and file=: the keys that carry data rather than a parameter.
bool IsDataKey(std::string_view key);

// Part of a line that holds hex or base64 characters.
struct DataPiece {
    int line;
    std::string_view text;  // the whole line, for columns
    std::size_t from, size;
};

// Appends the bytes of hex (two digits a byte) or base64 (four characters to
// three bytes, "=" padding the last group) data spread over pieces; blanks
// between characters are skipped. A fault in a character names its place;
// data that stops halfway names the place where it ends.
std::optional<ListingError> DecodeData(bool hex, std::span<const DataPiece> pieces, int endLine, int endColumn,
                                       std::vector<std::uint8_t>& bytes);

}  // namespace zirvane::listing
