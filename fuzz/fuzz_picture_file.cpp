// Arbitrary bytes read as a 1-bit picture file and, when accepted, imported.
#include <cstddef>
#include <cstdint>

#include "engine/history.h"
#include "engine/picture_file.h"
#include "engine/records.h"
#include "generators/generators.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static zirvane::Engine* engine = new zirvane::Engine;
    zirvane::Engine& e = *engine;
    const auto picture = zirvane::DecodeRawPicture({data, size});
    if (picture && !zirvane::RefusalFor(e, zirvane::kPictureOpcode))
        zirvane::GeneratePicture(e, 0, picture->data(), e.PictureColour0, e.PictureColour1);
    if (e.FilterCount >= zirvane::kMaxRecords - 1 || e.FilterListLength > 50000)
        zirvane::ResetTexture(e);
    return 0;
}
