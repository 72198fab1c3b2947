// Writes the fuzzers' seed corpus with the engine itself: make_corpus DIR
// fills DIR/texture_file, DIR/records and DIR/picture_file.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/core/records.h"
#include "engine/formats/listing.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"

using namespace zirvane;

namespace {

// A record for the row with every byte set to something the row accepts.
std::vector<std::uint8_t> SampleRecord(const OperationRow& row, int variant)
{
    FilterRecord record = RecordTemplate(row.opcode);
    for (int b = 0; b < 8; ++b) {
        switch (row.bytes[b].kind) {
        case ByteKind::Layer: record[b + 1] = std::uint8_t((variant + b) % 4); break;
        case ByteKind::Channel: record[b + 1] = std::uint8_t((variant + b) % 3); break;
        case ByteKind::Value: record[b + 1] = std::uint8_t(variant ? 4 : 32); break;
        case ByteKind::Seed: record[b + 1] = 0x12, record[b + 2] = 0x34, record[b + 3] = 0x56, record[b + 4] = 0x78; break;
        case ByteKind::Colour: record[b + 1] = 0x20, record[b + 2] = 0x80, record[b + 3] = 0xF0; break;
        case ByteKind::Unused: break;
        }
    }
    std::vector<std::uint8_t> bytes(record.begin(), record.end());
    if (row.opcode == Opcode::Picture)
        for (int i = 0; i < kPictureBytes; ++i)
            bytes.push_back(std::uint8_t(i * 13 + (i >> 5)));
    return bytes;
}

// A texture file: its header and the records' bytes.
std::vector<std::uint8_t> TextureFile(int count, const std::vector<std::uint8_t>& records)
{
    const auto header = TextureFileHeader(count);
    std::vector<std::uint8_t> file(header.begin(), header.end());
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    if (!WriteFileAtomically(path.string(), bytes).ok)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<std::uint8_t> records;
    int count = 0;
    for (const OperationRow& row : Operations()) {
        for (int variant = 0; variant < 2; ++variant) {
            const auto record = SampleRecord(row, variant);
            Write(dir / "records" / (std::string(row.name) + std::to_string(variant)), record);
            if (row.opcode == Opcode::Picture && variant)
                continue;  // one picture keeps the whole texture inside the list
            records.insert(records.end(), record.begin(), record.end());
            ++count;
        }
    }
    const std::vector<std::uint8_t> all = TextureFile(count, records);
    Write(dir / "texture_file" / "every_operation.pxw", all);
    std::string listing;
    DumpTexture(all, listing);
    Write(dir / "listing" / "every_operation.txt", std::vector<std::uint8_t>(listing.begin(), listing.end()));
    Write(dir / "texture_file" / "empty.pxw", TextureFile(0, {}));
    // An opcode no operation has, then a clear of layer 1.
    Write(dir / "texture_file" / "unknown_opcode.pxw", TextureFile(2, {7, 1, 2, 3, 4, 5, 6, 7, 8, 6, 1, 0, 0, 0, 0, 0, 0, 0}));
    std::vector<std::uint8_t> picture(kPictureBytes);
    for (int i = 0; i < kPictureBytes; ++i)
        picture[i] = std::uint8_t(i);
    Write(dir / "picture_file" / "stripes.raw", picture);
    picture.resize(100);
    Write(dir / "picture_file" / "short.raw", picture);
    return 0;
}
