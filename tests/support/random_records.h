// Random records of every operation, the way a Do button makes them: bytes in
// range for their kind, drawn from every dispatch row.
#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/records.h"
#include "engine/replay/dispatch.h"

namespace zirvane::testing {

class RandomRecords {
public:
    explicit RandomRecords(unsigned seed) : random_(seed) {}

    std::uint8_t byte(int below = 256) { return std::uint8_t(random_() % unsigned(below)); }
    unsigned next(unsigned below) { return unsigned(random_() % below); }

    // A record's bytes, with its 8192 picture bytes for a picture record.
    // Values are any byte, so some records are turned away by their operation
    // (a subplasma block size that does not tile).
    std::vector<std::uint8_t> record()
    {
        const auto rows = Operations();
        return recordOf(rows[random_() % rows.size()]);
    }
    std::vector<std::uint8_t> recordOf(const OperationRow& row)
    {
        FilterRecord header = RecordTemplate(row.opcode);
        for (int b = 0; b < 8; ++b) {
            switch (row.bytes[b].kind) {
            case ByteKind::Unused: break;
            case ByteKind::Layer: header[b + 1] = byte(4); break;
            case ByteKind::Channel: header[b + 1] = byte(3); break;
            case ByteKind::Value: header[b + 1] = byte(256); break;
            case ByteKind::Seed:
                for (int s = 0; s < 4; ++s)
                    header[b + 1 + s] = byte();
                break;
            case ByteKind::Colour:
                for (int c = 0; c < 3; ++c)
                    header[b + 1 + c] = byte();
                break;
            }
        }
        std::vector<std::uint8_t> bytes(header.begin(), header.end());
        if (IsPicture(header[0]))
            for (int i = 0; i < kPictureBytes; ++i)
                bytes.push_back(byte());
        return bytes;
    }
    // A record of the row that replay runs (values its operation accepts),
    // drawn as recordOf draws until one is, with its picture bytes.
    std::vector<std::uint8_t> runnableRecordOf(const OperationRow& row)
    {
        for (;;) {
            std::vector<std::uint8_t> bytes = recordOf(row);
            if (RunnableRow(HeaderOf(bytes)))
                return bytes;
        }
    }
    // The first nine bytes of a record.
    static FilterRecord HeaderOf(const std::vector<std::uint8_t>& bytes)
    {
        FilterRecord header{};
        std::copy_n(bytes.begin(), kRecordSize, header.begin());
        return header;
    }

    // Applies one random operation live; it appends itself unless its operation
    // turns the values away.
    void apply(Engine& e) { apply(e, record()); }
    void apply(Engine& e, const std::vector<std::uint8_t>& bytes)
    {
        const FilterRecord header = HeaderOf(bytes);
        FindOperation(header[0])->run(e, header, bytes.size() > kRecordSize ? bytes.data() + kRecordSize : nullptr);
    }
    // What the user may do between operations: press "Randomize", choose a colour.
    void stir(Engine& e)
    {
        if (random_() % 2)
            e.GlobalSeed = std::uint32_t(random_());
        if (random_() % 3 == 0)
            e.PictureColour0 = std::uint32_t(random_()) & 0xFFFFFF;
    }

private:
    std::mt19937 random_;
};

}  // namespace zirvane::testing
