// Writes the fuzzers' seed corpus with the engine itself: make_corpus DIR
// fills DIR/texture_file, DIR/records and DIR/picture_file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/records.h"
#include "engine/formats/listing.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/dispatch.h"

using namespace zirvane;

namespace {

// As many records as the texture target replays of a file (fuzz_texture_file.cpp).
constexpr int kRecordsAPart = 4;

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

// Listings a fuzzer would take long to find: old Mac line ends, no records, a
// record that vanishes on load, hostile words, and file= naming each file of
// the listing target's scratch folder (fuzz_listing.cpp) and what lies outside it.
void WriteListings(const std::filesystem::path& dir)
{
    std::string manyWords = "clear";
    for (int i = 0; i < kMostWords + 4; ++i)
        manyWords += " k" + std::to_string(i) + "=1";
    const std::pair<const char*, std::string> listings[] = {
        {"cr_line_ends.txt", "# old Mac\rclear layer=1\rsubplasma blocksize=2 seed=7\r\rinvert layer=1\r"},
        {"no_records.txt", "# nothing but comments\n\n# and blank lines\n"},
        {"trailing_only.txt", "trailing hex=0601\n"},
        {"blocksize_zero.txt", "subplasma blocksize=0 seed=1\nsubplasma layer=1 blocksize=1\ninvert\n"},
        {"many_words.txt", manyWords + "\n"},
        {"escapes.txt", "\x1b[2Jplasma layer=\x1b]0;title\x07 \xc2\x9b\xff=1\n"},
        {"long_word.txt", "clear layer=" + std::string(60000, '9') + "\n"},
        {"files.txt", "picture file=pic.raw\npicture layer=1 file=\"art/pic.raw\"\npicture layer=2 file=pic.png\n"
                      "picture layer=3 file=art/../pic.raw\ntrailing file=trail.bin\n"},
    };
    for (const auto& [name, text] : listings)
        Write(dir / name, std::vector<std::uint8_t>(text.begin(), text.end()));
    const char* refused[] = {"small.png", "bomb.png", "fifo.raw", "out.raw", "../outside.raw", "/etc/hostname",
                             "art", "short.raw", "missing.raw", "art/../../outside.raw"};
    int n = 0;
    for (const char* file : refused) {
        const std::string text = std::string("clear\npicture file=\"") + file + "\"\n";
        Write(dir / ("file_" + std::to_string(n++) + ".txt"), std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    const std::string trailing = "clear\ntrailing file=fifo.raw\n";
    Write(dir / "trailing_fifo.txt", std::vector<std::uint8_t>(trailing.begin(), trailing.end()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<std::uint8_t> records, part;
    int count = 0, partCount = 0, parts = 0;
    for (const OperationRow& row : Operations()) {
        for (int variant = 0; variant < 2; ++variant) {
            const auto record = SampleRecord(row, variant);
            Write(dir / "records" / (std::string(row.name) + std::to_string(variant)), record);
            if (row.opcode == Opcode::Picture && variant)
                continue;  // one picture keeps the whole texture inside the list
            records.insert(records.end(), record.begin(), record.end());
            ++count;
            // The texture target replays a file's first few records only:
            // every operation also stands among the first of a file of its own.
            part.insert(part.end(), record.begin(), record.end());
            if (++partCount == kRecordsAPart) {
                Write(dir / "texture_file" / ("operations_" + std::to_string(parts++) + ".pxw"), TextureFile(partCount, part));
                part.clear();
                partCount = 0;
            }
        }
    }
    if (partCount)
        Write(dir / "texture_file" / ("operations_" + std::to_string(parts) + ".pxw"), TextureFile(partCount, part));
    const std::vector<std::uint8_t> all = TextureFile(count, records);
    Write(dir / "texture_file" / "every_operation.pxw", all);
    std::string listing;
    DumpTexture(all, listing);
    Write(dir / "listing" / "every_operation.txt", std::vector<std::uint8_t>(listing.begin(), listing.end()));
    Write(dir / "texture_file" / "empty.pxw", TextureFile(0, {}));
    // An opcode no operation has, then a clear of layer 1.
    Write(dir / "texture_file" / "unknown_opcode.pxw", TextureFile(2, {7, 1, 2, 3, 4, 5, 6, 7, 8, 6, 1, 0, 0, 0, 0, 0, 0, 0}));
    // Subplasma block sizes 1 and 2, which replay runs, and 0, which vanishes on load.
    std::vector<std::uint8_t> sizes;
    for (int size : {1, 2, 0}) {
        const FilterRecord record = MakeRecord(Opcode::Subplasma, {1, 2, size, 0x12, 0x34, 0x56, 0x78, 0});
        const std::vector<std::uint8_t> bytes(record.begin(), record.end());
        if (size)
            Write(dir / "records" / ("subplasma_size" + std::to_string(size)), bytes);
        sizes.insert(sizes.end(), bytes.begin(), bytes.end());
    }
    Write(dir / "texture_file" / "subplasma_sizes.pxw", TextureFile(3, sizes));
    // Counting no records, with bytes after them: loading and the dump refuse it.
    Write(dir / "texture_file" / "no_records_trailing.pxw", TextureFile(0, {6, 1, 0, 0, 0, 0, 0, 0, 0}));
    WriteListings(dir / "listing");
    std::vector<std::uint8_t> picture(kPictureBytes);
    for (int i = 0; i < kPictureBytes; ++i)
        picture[i] = std::uint8_t(i);
    Write(dir / "picture_file" / "stripes.raw", picture);
    picture.resize(100);
    Write(dir / "picture_file" / "short.raw", picture);
    return 0;
}
