// The listing reader: listing text built into a texture file's bytes.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <unordered_set>

#include "engine/formats/ascii.h"
#include "engine/formats/listing.h"
#include "engine/formats/listing_text.h"
#include "engine/formats/picture_import.h"
#include "engine/formats/png.h"
#include "engine/formats/quoting.h"
#include "engine/replay/dispatch.h"

namespace zirvane {
namespace {

using listing::FaultAt;
using listing::IsDataKey;
using listing::kBlockEnd;
using listing::kRaw;
using listing::kTrailing;
using listing::Parameter;
using listing::ParseNumber;
using listing::Word;

constexpr std::uint64_t kSeedLimit = 0xFFFFFFFFu;

const OperationRow* FindOperationNamed(std::string_view name)
{
    for (const OperationRow& row : Operations())
        if (name == row.name)
            return &row;
    return nullptr;
}

// Reads one parameter's value into the record bytes it covers; the reason otherwise.
std::optional<std::string> ParseValue(const Parameter& p, std::string_view text, std::uint8_t* at)
{
    using listing::HexDigit;
    std::uint64_t number = 0;
    switch (p.kind) {
    case ByteKind::Layer:
        if (!ParseNumber(text, kLayerCount - 1, number))
            return p.name + " must be a layer 0-3, not " + Quoted(text);
        at[0] = std::uint8_t(number);
        return std::nullopt;
    case ByteKind::Channel:
        if (text.size() == 1 && std::string_view("RGBrgb").find(text[0]) != std::string_view::npos) {
            at[0] = std::uint8_t(std::string_view("RGB").find(char(std::toupper(text[0]))));
            return std::nullopt;
        }
        if (!ParseNumber(text, 2, number))
            return p.name + " must be a channel R, G or B (or 0-2), not " + Quoted(text);
        at[0] = std::uint8_t(number);
        return std::nullopt;
    case ByteKind::Seed:
        if (!ParseNumber(text, kSeedLimit, number))
            return p.name + " must be a seed 0-4294967295, not " + Quoted(text);
        for (int i = 0; i < 4; ++i)
            at[i] = std::uint8_t(number >> (24 - 8 * i));
        return std::nullopt;
    case ByteKind::Colour:
        if (text.size() != 7 || text[0] != '#' ||
            !std::all_of(text.begin() + 1, text.end(), [](char c) { return HexDigit(c) >= 0; }))
            return p.name + " must be a colour #RRGGBB, not " + Quoted(text);
        for (int i = 0; i < 3; ++i)
            at[i] = std::uint8_t(HexDigit(text[1 + 2 * i]) * 16 + HexDigit(text[2 + 2 * i]));
        return std::nullopt;
    default:
        if (!ParseNumber(text, 255, number))
            return p.name + " must be a number 0-255, not " + Quoted(text);
        at[0] = std::uint8_t(number);
        return std::nullopt;
    }
}

// A 256 x 256 PNG as a picture, its pixels' bits as the picture importer sets them.
std::optional<std::string> PngPicture(std::span<const std::uint8_t> file, std::vector<std::uint8_t>& picture)
{
#if !ZIRVANE_HAS_PNG
    (void)file;
    (void)picture;
    return std::string("cannot be read: ") + kPngUnavailable;
#else
    std::vector<std::uint32_t> pixels;
    const PngRead read = DecodePng(file, kSide, kSide, pixels);
    if (read.problem == PngProblem::NotPng)
        return "is no PNG picture (" + read.reason + ")";
    if (read.problem == PngProblem::WrongSize)
        return "is " + std::to_string(read.width) + " x " + std::to_string(read.height) +
               " pixels; a picture is 256 x 256";
    const PictureBytes bits = PictureFromPixels(std::span<const std::uint32_t, kPixels>(pixels.data(), kPixels),
                                                Halftone::Threshold);
    picture.assign(bits.begin(), bits.end());
    return std::nullopt;
#endif
}

// Whether `path` lies inside `folder`, both resolved, by their components.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end())
            break;  // a folder written with a slash at its end
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

constexpr const char* kAnywhereHint = " (build --allow-outside-files reads files anywhere)";

class ListingReader {
public:
    ListingReader(std::string_view text, const ListingFiles& files) : files_(files), lines_(text) {}

    BuiltTexture Read()
    {
        while (const auto line = NextLine()) {
            line_ = lines_.number();
            std::vector<Word> words;
            if (auto fault = listing::SplitWords(line_, *line, words))
                return Failed(std::move(*fault));
            if (!words.empty() && !Statement(*line, words))
                return Failed(std::move(*error_));
        }
        if (error_)
            return Failed(std::move(*error_));
        if (count_ == 0) {
            // At the listing's end: after its last character, or 1:1 for nothing.
            const std::string_view last = lines_.last();
            return Failed({lines_.number(), listing::Column(last, last.size()),
                           "the listing has no records: a texture needs at least one"});
        }
        const auto header = TextureFileHeader(count_);
        std::vector<std::uint8_t> file(header.begin(), header.end());
        file.insert(file.end(), body_.begin(), body_.end());
        BuiltTexture built;
        built.file = std::move(file);
        built.warnings = std::move(warnings_);
        built.filesRead = std::move(filesRead_);
        return built;
    }

private:
    static BuiltTexture Failed(ListingError error) { return {{}, std::move(error), {}, {}}; }

    bool Fail(ListingError error)
    {
        error_ = std::move(error);
        return false;
    }
    bool Fail(std::string_view line, std::size_t at, std::string message)
    {
        return Fail(FaultAt(line_, line, at, std::move(message)));
    }

    // The next line, or nothing at the end or when it is too long (error_ says so).
    std::optional<std::string_view> NextLine()
    {
        const auto line = lines_.Next();
        if (line && line->size() > kLongestLine) {
            Fail(FaultAt(lines_.number(), *line, kLongestLine, "a line is at most 1 MiB (1,048,576 bytes) long"));
            return std::nullopt;
        }
        return line;
    }

    bool Statement(std::string_view line, const std::vector<Word>& words)
    {
        const Word& head = words[0];
        if (head.hasValue)
            return Fail(line, head.at, "a statement starts with an operation name, not " + Quoted(head.key) + "=...");
        if (trailing_)
            return Fail(line, head.at, "nothing may follow the trailing bytes");
        std::unordered_set<std::string_view> keys;
        bool data = false;
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (!words[i].hasValue)
                return Fail(line, words[i].at, "expected name=value, not " + Quoted(words[i].key));
            if (!keys.insert(words[i].key).second)
                return Fail(line, words[i].at, Shown(words[i].key) + " is given twice");
            if (IsDataKey(words[i].key)) {
                if (data)
                    return Fail(line, words[i].at, "the data is given twice: take one of hex=, base64= and file=");
                data = true;
            }
        }

        std::vector<std::uint8_t> bytes;
        if (head.key == kTrailing) {
            if (!TrailingBytes(line, words, bytes))
                return false;
            trailing_ = true;
        } else {
            FilterRecord record{};
            std::vector<std::uint8_t> picture;
            const bool read = head.key == kRaw ? RawRecord(line, words, record, picture)
                                               : NamedRecord(line, words, record, picture);
            if (!read)
                return false;
            if (count_ == kMaxRecords)
                return Fail(line, head.at, "a texture file holds at most 255 records");
            ++count_;
            bytes.assign(record.begin(), record.end());
            bytes.insert(bytes.end(), picture.begin(), picture.end());
        }
        if (body_.size() + bytes.size() > std::size_t(kListCapacity))
            return Fail(line, head.at, "the texture passes the 65,536 bytes its records may fill");
        body_.insert(body_.end(), bytes.begin(), bytes.end());
        return true;
    }

    bool NamedRecord(std::string_view line, const std::vector<Word>& words, FilterRecord& record,
                     std::vector<std::uint8_t>& picture)
    {
        const Word& head = words[0];
        const OperationRow* row = FindOperationNamed(head.key);
        if (!row)
            return Fail(line, head.at, "unknown operation " + Quoted(head.key));
        const bool isPicture = row->opcode == Opcode::Picture;
        const std::vector<Parameter> parameters = listing::ParametersOf(*row);
        record[0] = OpcodeByte(row->opcode);
        bool hasData = false;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const Word& word = words[i];
            if (isPicture && IsDataKey(word.key)) {
                if (!ReadData(line, word, true, picture))
                    return false;
                hasData = true;
                continue;
            }
            const auto p = std::find_if(parameters.begin(), parameters.end(),
                                        [&](const Parameter& q) { return q.name == word.key; });
            if (p == parameters.end()) {
                std::string names;
                for (const Parameter& q : parameters)
                    names += (names.empty() ? "" : ", ") + q.name;
                if (isPicture)
                    names += ", and its data as hex=, base64= or file=";
                return Fail(line, word.at,
                            std::string(row->name) + " has no parameter " + Quoted(word.key) + " (it takes " + names + ")");
            }
            if (auto problem = ParseValue(*p, word.value, record.data() + p->byte))
                return Fail(line, word.valueAt, *problem);
        }
        if (isPicture && !hasData)
            return Fail(line, head.at, "a picture needs its 8192 bytes: hex=, base64= or file=");
        if (!RunnableRow(record))
            return Fail(line, head.at,
                        std::string("replay would skip this ") + row->name +
                            " record: it holds a value the operation does not take (write it as raw to keep it)");
        if (const char* why = VanishingNote(record))
            warnings_.push_back(FaultAt(line_, line, head.at,
                                        std::string("this ") + row->name + " record vanishes on load: " + why));
        return true;
    }

    bool RawRecord(std::string_view line, const std::vector<Word>& words, FilterRecord& record,
                   std::vector<std::uint8_t>& picture)
    {
        const auto named = [&](std::string_view key) {
            const auto w = std::find_if(words.begin() + 1, words.end(), [&](const Word& x) { return x.key == key; });
            return w == words.end() ? nullptr : &*w;
        };
        const Word* opcode = named("opcode");
        if (!opcode)
            return Fail(line, words[0].at, "raw needs its opcode=N");
        std::uint64_t number = 0;
        if (!ParseNumber(opcode->value, 255, number))
            return Fail(line, opcode->valueAt, "opcode must be a number 0-255, not " + Quoted(opcode->value));
        record[0] = std::uint8_t(number);
        const bool isPicture = IsPicture(record[0]);
        bool hasData = false;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const Word& word = words[i];
            if (word.key == "opcode")
                continue;
            if (word.key == "bytes") {
                if (!RecordBytes(line, word, record))
                    return false;
            } else if (IsDataKey(word.key)) {
                if (!isPicture)
                    return Fail(line, word.at, "only a picture record (opcode 40) carries data");
                if (!ReadData(line, word, true, picture))
                    return false;
                hasData = true;
            } else {
                return Fail(line, word.at,
                            "raw has no parameter " + Quoted(word.key) +
                                " (it takes opcode, bytes, and for opcode 40 hex=, base64= or file=)");
            }
        }
        if (isPicture && !hasData)
            return Fail(line, words[0].at, "a picture record (opcode 40) needs its 8192 bytes: hex=, base64= or file=");
        return true;
    }

    // bytes=b1,...,b8: the eight parameter bytes.
    bool RecordBytes(std::string_view line, const Word& word, FilterRecord& record)
    {
        std::size_t at = word.valueAt;
        std::string_view rest = word.value;
        for (int b = 1; b <= 8; ++b) {
            const std::size_t comma = rest.find(',');
            const std::string_view item = rest.substr(0, comma);
            std::uint64_t number = 0;
            if (!ParseNumber(item, 255, number))
                return Fail(line, at, "bytes= takes eight numbers 0-255 separated by commas, not " + Quoted(item));
            record[b] = std::uint8_t(number);
            if ((comma == std::string_view::npos) != (b == 8))
                return Fail(line, comma == std::string_view::npos ? at + item.size() : at + comma,
                            "bytes= takes eight numbers 0-255 separated by commas");
            if (b < 8) {
                rest.remove_prefix(comma + 1);
                at += comma + 1;
            }
        }
        return true;
    }

    bool TrailingBytes(std::string_view line, const std::vector<Word>& words, std::vector<std::uint8_t>& bytes)
    {
        for (std::size_t i = 1; i < words.size(); ++i)
            if (!IsDataKey(words[i].key))
                return Fail(line, words[i].at,
                            "trailing has no parameter " + Quoted(words[i].key) + " (it takes hex=, base64= or file=)");
        if (words.size() != 2)
            return Fail(line, words[0].at, "trailing needs its bytes: hex=, base64= or file=");
        return ReadData(line, words[1], false, bytes);
    }

    // The bytes of a hex=, base64= or file= word. A picture's are exactly 8192.
    bool ReadData(std::string_view line, const Word& word, bool isPicture, std::vector<std::uint8_t>& bytes)
    {
        if (word.key == "file")
            return ReadFile(line, word, isPicture, bytes);

        // The characters to decode: the value, or the block of lines after it.
        listing::DataDecoder decoder(word.key == "hex");
        int endLine = line_, endColumn = listing::Column(line, word.valueAt);
        if (!word.value.empty()) {
            if (auto fault = decoder.Feed({line_, line, word.valueAt, word.value.size()}, bytes))
                return Fail(std::move(*fault));
            endColumn = listing::Column(line, word.valueAt + word.value.size());
        } else {
            while (true) {
                const auto blockLine = NextLine();
                if (error_)
                    return false;
                if (!blockLine)
                    return Fail(line, word.at, std::string("the ") + std::string(word.key) +
                                                   " block has no closing line \"end\"");
                std::string_view trimmed = *blockLine;
                while (!trimmed.empty() && listing::IsBlank(trimmed.front()))
                    trimmed.remove_prefix(1);
                while (!trimmed.empty() && listing::IsBlank(trimmed.back()))
                    trimmed.remove_suffix(1);
                if (trimmed == kBlockEnd) {
                    endLine = lines_.number();
                    endColumn = listing::Column(*blockLine, blockLine->find(kBlockEnd[0]));
                    break;
                }
                if (auto fault = decoder.Feed({lines_.number(), *blockLine, 0, blockLine->size()}, bytes))
                    return Fail(std::move(*fault));
            }
        }
        if (auto fault = decoder.Finish(endLine, endColumn, bytes))
            return Fail(std::move(*fault));
        if (isPicture && bytes.size() != std::size_t(kPictureBytes))
            return Fail(line, word.at,
                        "a picture is 8192 bytes; this " + std::string(word.key) + " data holds " +
                            std::to_string(bytes.size()));
        return true;
    }

    // The file a file= value names, when the folder rule lets it be read.
    std::optional<std::filesystem::path> FilePath(std::string_view line, const Word& word)
    {
        namespace fs = std::filesystem;
        const fs::path given{std::string(word.value)};
        if (files_.anywhere)
            return given.is_relative() && !files_.folder.empty() ? fs::path(files_.folder) / given : given;
        if (given.is_absolute()) {
            Fail(line, word.valueAt,
                 Quoted(word.value) + " is an absolute path: file= reads only files inside the listing's folder" +
                     kAnywhereHint);
            return std::nullopt;
        }
        // Both resolved, ".." and symbolic links and all, so neither can lead out.
        std::error_code ec;
        const fs::path folder = fs::weakly_canonical(files_.folder.empty() ? fs::current_path(ec) : fs::path(files_.folder), ec);
        const fs::path path = ec ? fs::path() : fs::weakly_canonical(folder / given, ec);
        if (ec || !Inside(path, folder)) {
            Fail(line, word.valueAt,
                 Quoted(word.value) + " is outside the listing's folder: file= reads only files inside it" +
                     kAnywhereHint);
            return std::nullopt;
        }
        return path;
    }

    bool ReadFile(std::string_view line, const Word& word, bool isPicture, std::vector<std::uint8_t>& bytes)
    {
        if (word.value.empty())
            return Fail(line, word.valueAt, "file= needs a path");
        const std::optional<std::filesystem::path> path = FilePath(line, word);
        if (!path)
            return false;
        const std::string extension = AsciiLower(path->extension().string());
        const bool png = isPicture && extension == ".png";
        // One byte over the most a picture or a texture's body can be, so a
        // longer file shows as such; a PNG may be larger than its pixels.
        const std::size_t limit = png ? kLongestListing : std::size_t(isPicture ? kPictureBytes : kListCapacity) + 1;
        std::vector<std::uint8_t> file;
        const FileRead read = ReadFileBytes(path->string(), file, limit);
        if (read.result == ReadResult::TooLong)
            return Fail(line, word.valueAt,
                        Quoted(word.value) + (isPicture && !png ? ": File is not 8192 bytes!" : " is too long"));
        if (read.result == ReadResult::Failed)
            return Fail(line, word.valueAt, "cannot read " + Quoted(word.value) + ": " + read.reason);
        filesRead_.push_back(path->string());
        if (png) {
            if (auto problem = PngPicture(file, bytes))
                return Fail(line, word.valueAt, Quoted(word.value) + " " + *problem);
            return true;
        }
        if (isPicture && file.size() != std::size_t(kPictureBytes))
            return Fail(line, word.valueAt, Quoted(word.value) + ": File is not 8192 bytes!");
        bytes = std::move(file);
        return true;
    }

    const ListingFiles& files_;
    listing::Lines lines_;
    int line_ = 0;  // the statement's line number
    std::vector<std::uint8_t> body_;
    int count_ = 0;
    bool trailing_ = false;
    std::optional<ListingError> error_;
    std::vector<ListingError> warnings_;
    std::vector<std::string> filesRead_;
};

}  // namespace

BuiltTexture BuildTexture(std::string_view listing, const ListingFiles& files)
{
    if (listing.size() > kLongestListing)
        return {{}, ListingError{1, 1, std::string("a listing is at most ") + kLongestListingText + " long"}, {}, {}};
    return ListingReader(listing, files).Read();
}

BuiltTexture BuildTexture(std::string_view listing, const std::string& folder)
{
    ListingFiles files;
    files.folder = folder;
    return BuildTexture(listing, files);
}

}  // namespace zirvane
