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
#include "engine/formats/quoting.h"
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

// The listing's lines one at a time, without a UTF-8 byte order mark before
// the first. A line ends at \n, \r\n or a lone \r (old Mac files), and after
// the last line end comes one more, empty, line. Nothing is gathered, so a
// listing of nothing but line ends costs no memory.
class Lines {
public:
    explicit Lines(std::string_view text);
    // The next line, or nothing after the last.
    std::optional<std::string_view> Next();
    // The number of the line Next gave last (from 1), and that line.
    int number() const { return number_; }
    std::string_view last() const { return last_; }

private:
    std::string_view rest_;
    bool done_ = false;
    int number_ = 0;
    std::string_view last_;
};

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
// the fault when a name, quote or space is missing, or when there are more
// than kMostWords.
std::optional<ListingError> SplitWords(int line, std::string_view text, std::vector<Word>& words);

// hex=, base64= and file=: the keys that carry data rather than a parameter.
bool IsDataKey(std::string_view key);

// Part of a line that holds hex or base64 characters.
struct DataPiece {
    int line;
    std::string_view text;  // the whole line, for columns
    std::size_t from, size;
};

// Decodes hex (two digits a byte) or base64 (four characters to three bytes,
// "=" padding the last group) data spread over pieces, a piece at a time;
// blanks between characters are skipped. A fault in a character names its
// place; data that stops halfway names the place where it ends.
class DataDecoder {
public:
    explicit DataDecoder(bool hex) : hex_(hex) {}
    // Appends the bytes of one more piece.
    std::optional<ListingError> Feed(const DataPiece& piece, std::vector<std::uint8_t>& bytes);
    // Appends what the last group holds, once every piece is fed.
    std::optional<ListingError> Finish(int endLine, int endColumn, std::vector<std::uint8_t>& bytes);

private:
    bool hex_;
    std::uint32_t bits_ = 0;  // digits gathered, 4 or 6 bits each
    int gathered_ = 0, padding_ = 0;
};

}  // namespace zirvane::listing
