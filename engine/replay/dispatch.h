// The opcode table: what a texture file can hold, one row per operation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/engine.h"
#include "engine/core/layers_at.h"

namespace zirvane {

// What a record byte holds. A layer byte above 3 or a channel byte above 2
// never reaches an operation: such a record is skipped like an unknown opcode.
enum class ByteKind : std::uint8_t {
    Unused,  // always 0
    Layer,   // 0-3
    Channel, // 0 R, 1 G, 2 B
    Value,   // any byte
    Seed,    // first of four seed bytes, most significant first
    Colour,  // first of three colour bytes, red, green, blue
};

struct RecordByte {
    const char* name = nullptr;  // the parameter's name in listings
    ByteKind kind = ByteKind::Unused;
};

struct OperationRow {
    Opcode opcode;
    const char* name;  // short name used in listings ("plasma")
    std::array<RecordByte, 8> bytes;  // bytes 1-8
    // Checks a value a valid file never holds and the operation cannot take
    // (nullptr when the byte kinds say everything).
    bool (*accepts)(const FilterRecord&);
    // Decodes the record and calls the operation; `picture` is the 8192 bytes
    // after a picture record, nullptr for every other opcode.
    void (*run)(Engine&, const FilterRecord&, const std::uint8_t* picture);
    // The same at a side above 256 (engine/replay/replay_at.h), decoding the
    // bytes as `run` does. nullptr for an operation that works pixel by pixel:
    // its `run` then takes the layers at N 65,536 pixels at a time.
    void (*runAt)(LayersAt&, const FilterRecord&, const std::uint8_t* picture) = nullptr;
    // Why a record that replay runs still drops out of the list on load: its
    // operation draws and records nothing for it. nullptr when it never does.
    const char* (*vanishes)(const FilterRecord&) = nullptr;
    // The layer bytes whose layers the operation writes, bit b for byte b + 1:
    // the first byte's layer, and for exchange the data layer's too. It reads
    // the layers of all its layer bytes, and no other layer.
    std::uint8_t writtenBytes = 0b1;
    // Whether row y of every layer it writes depends only on row y of the
    // layers it reads, and all its work on pixels is done in ForBands,
    // ForLightBands or ForOwnRows over the rows of a layer (engine/core/
    // row_bands.h): a run of such records may run band by band of rows, each
    // band through every record of the run in turn (OnlyRows).
    bool rowsAlone = false;
};

// The layers a record's operation reads and writes, bit L for layer L.
struct LayersUsed {
    std::uint8_t reads = 0, writes = 0;
};
LayersUsed LayersOf(const OperationRow& row, const FilterRecord& record);

// Besides the layers, a record's operation may set engine state that the
// records after it see: a seeded generator installs the seed its record
// carries (GlobalSeed) before it draws, the picture row its record's two
// colours. No operation reads either without setting it first, and none sets
// anything else. The seed a record carries, or 0 when its row has none.
std::uint32_t SeedOf(const OperationRow& row, const FilterRecord& record);

// The row for an opcode byte, or nullptr when no operation has it.
const OperationRow* FindOperation(std::uint8_t opcode);
// The row of an operation.
const OperationRow& OperationFor(Opcode opcode);
// Every row, in opcode order.
std::span<const OperationRow> Operations();

// The row for the record when it may run: known opcode, every layer and
// channel byte in range, and the row's own check passed. nullptr otherwise.
const OperationRow* RunnableRow(const FilterRecord& record);
// Why a record that runs vanishes on load ("block size 0 draws nothing"), or
// nullptr when it stays.
const char* VanishingNote(const FilterRecord& record);

}  // namespace zirvane
