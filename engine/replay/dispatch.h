// The opcode table: what a texture file can hold, one row per operation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/engine.h"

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
    // Why a record that replay runs still drops out of the list on load: its
    // operation draws and records nothing for it. nullptr when it never does.
    const char* (*vanishes)(const FilterRecord&) = nullptr;
};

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
