// Arbitrary bytes read as a 1-bit picture file and, when accepted, imported.
#include <cstddef>
#include <cstdint>

#include "engine/core/records.h"
#include "engine/formats/picture_file.h"
#include "engine/undo/reset_and_undo.h"
#include "generators/generators.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zirvane::Engine* engine = new zirvane::Engine;
    zirvane::Engine& e = *engine;
    const auto picture = zirvane::DecodeRawPicture({data, size});
    if (picture && !zirvane::RefusalFor(e, zirvane::Opcode::Picture))
        zirvane::GeneratePicture(e, 0, picture->data(), e.PictureColour0, e.PictureColour1);
    if (e.FilterCount >= zirvane::kMaxRecords - 1 || e.FilterListLength > 50000)
        zirvane::ResetTexture(e);
    return 0;
}
