#include "engine/listing.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "engine/dispatch.h"

namespace zirvane {

std::string DescribeRecord(const FilterRecord& record, const std::uint8_t* picture)
{
    const OperationRow* row = RunnableRow(record);
    char text[64];
    if (!row) {
        std::string line = "skipped opcode=" + std::to_string(record[0]) + " bytes=";
        for (int b = 1; b < kRecordSize; ++b) {
            std::snprintf(text, sizeof text, "%s%d", b > 1 ? "," : "", record[b]);
            line += text;
        }
        return line;
    }
    std::string line = row->name;
    for (int b = 0; b < 8; ++b) {
        const RecordByte& byte = row->bytes[b];
        const std::uint8_t* at = record.data() + b + 1;
        switch (byte.kind) {
        case ByteKind::Unused:
            continue;
        case ByteKind::Layer:
        case ByteKind::Value:
            std::snprintf(text, sizeof text, " %s=%d", byte.name, at[0]);
            break;
        case ByteKind::Channel:
            std::snprintf(text, sizeof text, " %s=%c", byte.name, "RGB"[at[0]]);
            break;
        case ByteKind::Seed:
            std::snprintf(text, sizeof text, " %s=%u", byte.name,
                          (unsigned(at[0]) << 24) | (unsigned(at[1]) << 16) | (unsigned(at[2]) << 8) | at[3]);
            break;
        case ByteKind::Colour:
            std::snprintf(text, sizeof text, " %s=#%02X%02X%02X", byte.name, at[0], at[1], at[2]);
            break;
        }
        line += text;
    }
    if (picture) {
        int bits = 0;
        for (int i = 0; i < kPictureBytes; ++i)
            bits += std::popcount(picture[i]);
        line += " bits=" + std::to_string(bits);
    }
    return line;
}

FileReport DumpTexture(std::span<const std::uint8_t> file, std::string& listing)
{
    if (FileReport check = CheckTextureBytes(file); !check.ok)
        return check;
    listing.clear();
    const int count = file[3];
    std::size_t at = 4;
    for (int i = 0; i < count; ++i) {
        FilterRecord record;
        std::copy_n(file.data() + at, kRecordSize, record.begin());
        const bool picture = record[0] == kPictureOpcode;
        listing += std::to_string(i) + " " + std::to_string(record[0]) + " " +
                   DescribeRecord(record, picture ? file.data() + at + kRecordSize : nullptr) + "\n";
        at += kRecordSize + (picture ? kPictureBytes : 0);
    }
    return FileReport::Fine();
}

}  // namespace zirvane
