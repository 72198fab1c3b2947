// Arbitrary text built as a texture listing. Whatever builds must be a valid
// texture file whose own listing builds back into the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/formats/listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Pictures named by path read files from disk; the fuzzer stays with inline data.
    if (text.find("file") != std::string_view::npos)
        return 0;
    const zirvane::BuiltTexture built = zirvane::BuildTexture(text, "");
    if (built.error)
        return 0;
    if (!zirvane::CheckTextureBytes(built.file).ok)
        __builtin_trap();
    std::string listing;
    if (!zirvane::DumpTexture(built.file, listing).ok)
        __builtin_trap();
    const zirvane::BuiltTexture again = zirvane::BuildTexture(listing, "");
    if (again.error || again.file != built.file)
        __builtin_trap();
    return 0;
}
