// A page's controls and its record's bytes, both ways, by the names the
// dispatch row gives the bytes: what editing a step of the list on its page
// loads into the controls and what "Apply to step N" reads back.
#include <algorithm>
#include <utility>

#include "engine/core/records.h"
#include "engine/replay/dispatch.h"
#include "ui/pagekit.h"

namespace zirvane::ui {
namespace {

template <class Control>
RecordBinding Positioned(const char* name, Control* control)
{
    return {name, [control](std::uint32_t v) { return v >= std::uint32_t(control->minimum()) && v <= std::uint32_t(control->maximum()); },
            [control](std::uint32_t v) { control->setValue(int(v)); },
            [control]() -> std::optional<std::uint32_t> { return std::uint32_t(control->value()); }};
}

// How many record bytes a value of this kind takes.
int Width(ByteKind kind) { return kind == ByteKind::Seed ? 4 : kind == ByteKind::Colour ? 3 : 1; }

std::uint32_t ValueAt(const FilterRecord& record, int first, int width)
{
    std::uint32_t value = 0;
    for (int b = first; b < first + width; ++b)
        value = (value << 8) | record[std::size_t(b)];
    return value;
}

// The binding of record byte `byte` (1-8) of the row: the target for the layer
// byte, else the page's binding of its name; nullptr for none.
struct Bound {
    int byte;
    int width;
    const RecordBinding* binding;
};

RecordBinding TargetBinding(RadioGroup* target) { return Bind("layer", target); }

// Every byte of the row the operation's values take, with its binding.
std::vector<Bound> BytesOf(const OperationRow& row, const PageOperation& operation, const RecordBinding& target)
{
    std::vector<Bound> bytes;
    for (int b = 0; b < 8; ++b) {
        const RecordByte& byte = row.bytes[std::size_t(b)];
        if (byte.kind == ByteKind::Unused)
            continue;
        const RecordBinding* binding = nullptr;
        if (b == 0)
            binding = &target;
        for (const RecordBinding& candidate : operation.bytes)
            if (std::string_view(candidate.name) == byte.name)
                binding = &candidate;
        bytes.push_back({b + 1, Width(byte.kind), binding});
        b += Width(byte.kind) - 1;
    }
    return bytes;
}

}  // namespace

RecordBinding Bind(const char* name, QSlider* bar) { return Positioned(name, bar); }
RecordBinding Bind(const char* name, QSpinBox* counter) { return Positioned(name, counter); }

RecordBinding Bind(const char* name, RadioGroup* group)
{
    return {name, [group](std::uint32_t v) { return group->item(int(std::min<std::uint32_t>(v, 255))) != nullptr; },
            [group](std::uint32_t v) { group->setItemIndex(int(v)); },
            [group]() -> std::optional<std::uint32_t> {
                const int index = group->itemIndex();
                return index < 0 ? std::nullopt : std::optional(std::uint32_t(index));
            }};
}

RecordBinding BindComplement(const char* name, QSlider* bar)
{
    return {name, [bar](std::uint32_t v) { return v <= 255 && int(255 - v) >= bar->minimum() && int(255 - v) <= bar->maximum(); },
            [bar](std::uint32_t v) { bar->setValue(255 - int(v)); },
            [bar]() -> std::optional<std::uint32_t> { return std::uint32_t(255 - bar->value()); }};
}

RecordBinding BindChoice(const char* name, RadioGroup* group, std::vector<int> values)
{
    auto indexOf = [values](std::uint32_t v) { return int(std::find(values.begin(), values.end(), int(v)) - values.begin()); };
    return {name, [indexOf, values](std::uint32_t v) { return indexOf(v) < int(values.size()); },
            [indexOf, group](std::uint32_t v) { group->setItemIndex(indexOf(v)); },
            [group, values]() -> std::optional<std::uint32_t> {
                const int index = group->itemIndex();
                if (index < 0 || index >= int(values.size()))
                    return std::nullopt;
                return std::uint32_t(values[std::size_t(index)]);
            }};
}

RecordBinding BindSeed(QWidget* page, Engine& e)
{
    return {"seed", [](std::uint32_t) { return true; },
            [page, &e](std::uint32_t v) {
                e.GlobalSeed = v;
                RefreshSeedBoxes(page->window());
            },
            [&e]() -> std::optional<std::uint32_t> { return e.GlobalSeed; }};
}

bool ShowRecord(const PageOperation& operation, const FilterRecord& record)
{
    const OperationRow* row = FindOperation(record[0]);
    if (!row || row->opcode != operation.opcode || !RunnableRow(record))
        return false;
    const RecordBinding target = TargetBinding(operation.target);
    const std::vector<Bound> bytes = BytesOf(*row, operation, target);
    // Bytes no value takes must be 0, as the page would write them.
    std::array<bool, kRecordSize> taken{};
    for (const Bound& b : bytes)
        std::fill_n(taken.begin() + b.byte, b.width, true);
    for (int b = 1; b < kRecordSize; ++b)
        if (!taken[std::size_t(b)] && record[std::size_t(b)] != 0)
            return false;
    for (const Bound& b : bytes)
        if (!b.binding || !b.binding->fits(ValueAt(record, b.byte, b.width)))
            return false;
    for (const Bound& b : bytes)
        b.binding->show(ValueAt(record, b.byte, b.width));
    return true;
}

std::optional<FilterRecord> RecordOfControls(const PageOperation& operation)
{
    const OperationRow& row = OperationFor(operation.opcode);
    const RecordBinding target = TargetBinding(operation.target);
    FilterRecord record = RecordTemplate(operation.opcode);
    for (const Bound& b : BytesOf(row, operation, target)) {
        const std::optional<std::uint32_t> value = b.binding ? b.binding->read() : std::nullopt;
        if (!value)
            return std::nullopt;
        for (int i = 0; i < b.width; ++i)
            record[std::size_t(b.byte + i)] = std::uint8_t(*value >> (8 * (b.width - 1 - i)));
    }
    return record;
}

}  // namespace zirvane::ui
