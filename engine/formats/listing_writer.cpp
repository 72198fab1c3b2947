// The listing writer: a texture file's bytes as listing text.
#include <algorithm>
#include <cstdio>

#include "engine/core/record_walk.h"
#include "engine/formats/listing.h"
#include "engine/formats/listing_text.h"
#include "engine/replay/dispatch.h"

namespace zirvane {
namespace {

using listing::kBlockEnd;
using listing::kBytesPerLine;
using listing::kRaw;
using listing::kTrailing;

std::string FormatValue(ByteKind kind, const std::uint8_t* at)
{
    char text[32];
    switch (kind) {
    case ByteKind::Channel:
        return std::string(1, "RGB"[at[0]]);
    case ByteKind::Seed:
        return std::to_string((std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) |
                              (std::uint32_t(at[2]) << 8) | at[3]);
    case ByteKind::Colour:
        std::snprintf(text, sizeof text, "#%02X%02X%02X", at[0], at[1], at[2]);
        return text;
    default:
        return std::to_string(at[0]);
    }
}

// Lines of hex digits, one picture row (32 bytes) to a line.
std::string HexBlock(const std::uint8_t* bytes, std::size_t size)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string block;
    for (std::size_t at = 0; at < size; at += kBytesPerLine) {
        block += "  ";
        for (std::size_t i = at; i < std::min(size, at + kBytesPerLine); ++i) {
            block += kDigits[bytes[i] >> 4];
            block += kDigits[bytes[i] & 15];
        }
        block += '\n';
    }
    return block;
}

std::string SkipNote(const FilterRecord& record)
{
    const OperationRow* row = FindOperation(record[0]);
    return row ? std::string("  # ") + row->name + " with a value it cannot take: replay skips it"
               : std::string("  # unknown opcode: replay skips it");
}

}  // namespace

std::string DescribeRecord(const FilterRecord& record)
{
    const OperationRow* row = RunnableRow(record);
    if (!row) {
        std::string line = std::string(kRaw) + " opcode=" + std::to_string(record[0]) + " bytes=";
        for (int b = 1; b < kRecordSize; ++b) {
            if (b > 1)
                line += ',';
            line += std::to_string(record[b]);
        }
        return line;
    }
    std::string line = row->name;
    for (const listing::Parameter& p : listing::ParametersOf(*row))
        if (!p.extra || record[p.byte] != 0)
            line += " " + p.name + "=" + FormatValue(p.kind, record.data() + p.byte);
    return line;
}

FileReport DumpTexture(std::span<const std::uint8_t> file, std::string& listing)
{
    if (FileReport check = CheckTextureBytes(file); !check.ok)
        return check;
    const auto [count, body] = *ReadTextureHeader(file);
    // Loading refuses it too, and a listing needs a record.
    if (count == 0)
        return FileReport::Problem(kNoFilters, kError);
    listing = "# Zirvane texture listing, " + std::to_string(count) + (count == 1 ? " record" : " records") +
              "; zirvane-cli build turns it back into the file.\n";
    RecordWalk walk(body);
    for (int i = 0; i < count && walk.Next(); ++i) {
        const FilterRecord& record = walk.record();
        listing += DescribeRecord(record);
        if (IsPicture(record[0]))
            listing += " hex=";
        if (!RunnableRow(record))
            listing += SkipNote(record);
        else if (const char* why = VanishingNote(record))
            listing += std::string("  # ") + why + ": the record vanishes on load";
        listing += "\n";
        if (walk.picture())
            listing += HexBlock(walk.picture(), kPictureBytes) + kBlockEnd + "\n";
    }
    const std::size_t at = walk.offset();
    if (at < body.size()) {
        const std::size_t size = body.size() - at;
        listing += "# The bytes after the counted records: loading reads them but never replays them.\n";
        listing += std::string(kTrailing) + " hex=";
        if (size <= std::size_t(kBytesPerLine)) {
            std::string block = HexBlock(body.data() + at, size);
            listing += block.substr(2);
        } else {
            listing += '\n';
            listing += HexBlock(body.data() + at, size);
            listing += kBlockEnd;
            listing += '\n';
        }
    }
    return FileReport::Fine();
}

}  // namespace zirvane
