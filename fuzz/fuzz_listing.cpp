// Arbitrary text built as a texture listing. Whatever builds must be a valid
// texture file whose own listing builds back into the same bytes, and every
// file it read must lie inside the listing's folder. The listing's folder is a
// scratch folder of small files for file= to name: pictures as .raw and PNG
// (one of the right size, one too small, one whose data inflates past its
// pixels), bytes for trailing, a FIFO that must never be waited on, a folder,
// and a link and a file outside the folder that must never be read.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/file_io.h"
#include "engine/formats/listing.h"
#include "engine/formats/png.h"
#include "fuzz/scratch_png.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch;  // holds the listing's folder and what lies outside it

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    if (!zirvane::WriteFileAtomically(path.string(), bytes).ok)
        std::abort();
}

void MakeScratchFolder()
{
    char name[] = "/tmp/zirvane-fuzz-listing-XXXXXX";
    if (!::mkdtemp(name))
        std::abort();
    scratch = name;
    const fs::path folder = scratch / "listing";
    fs::create_directories(folder / "art");
    std::vector<std::uint8_t> picture(zirvane::kPictureBytes);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = std::uint8_t(i * 7 ^ (i >> 5));
    Write(folder / "pic.raw", picture);
    Write(folder / "art" / "pic.raw", std::vector<std::uint8_t>(picture.rbegin(), picture.rend()));
    Write(folder / "short.raw", std::vector<std::uint8_t>(100, 0xA5));
    Write(folder / "trail.bin", {6, 1, 0, 0, 0, 0, 0, 0, 0, 42});
    zirvane::Layer pixels;
    for (int i = 0; i < zirvane::kPixels; ++i)
        pixels[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
    Write(folder / "pic.png", zirvane::PngBytes(pixels));
    Write(folder / "small.png", zirvane::PngBytes(pixels.data(), 16, 16));
    Write(folder / "bomb.png", zirvane::fuzzing::GreyPngOfZeros(256, 256, std::size_t(16) << 20));
    ::mkfifo((folder / "fifo.raw").c_str(), 0600);
    Write(scratch / "outside.raw", picture);
    fs::create_symlink("../outside.raw", folder / "out.raw");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const fs::path folder = fs::canonical(scratch / "listing");
    const zirvane::BuiltTexture built = zirvane::BuildTexture(text, folder.string());
    for (const std::string& read : built.filesRead)
        if (fs::canonical(read).string().rfind(folder.string() + "/", 0) != 0)
            __builtin_trap();  // a file outside the listing's folder was read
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
