// zirvane-texture-hashes FILE...: loads each texture file and prints the FNV-1a
// hash of each of its four layers in the golden test's form,
//   Golden{"NAME.pxw", {0x...ull, 0x...ull, 0x...ull, 0x...ull}},
// so that a build on another platform, or under a preloaded maths library,
// is compared with the committed hashes. `--side N` (512 to 4096) renders
// the files that follow at side N instead and prints them as the sized golden
// test keeps them, with the path as given:
//   GoldenAt{"PATH", N, {0x...ull, 0x...ull, 0x...ull, 0x...ull}},
// Exit status 1 when a file does not load or render. `--libm-probe` prints
// the C library's sin(0.5), to show that a preloaded library is in effect.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/layer_hash.h"
#include "engine/formats/file_io.h"
#include "engine/formats/texture_file.h"
#include "engine/replay/replay_at.h"

namespace {

void PrintHashes(const std::uint64_t (&hashes)[zirvane::kLayerCount])
{
    for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
        std::printf("%s0x%016llxull", layer ? ", " : "", static_cast<unsigned long long>(hashes[layer]));
    std::printf("}},\n");
}

}  // namespace

int main(int argc, char** argv)
{
    int status = 0;
    int side = zirvane::kSide;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--libm-probe") == 0) {
            volatile double half = 0.5;
            std::printf("%a\n", std::sin(half));
            continue;
        }
        if (std::strcmp(argv[a], "--side") == 0) {
            side = a + 1 < argc ? std::atoi(argv[++a]) : 0;
            if (!zirvane::IsRenderSide(side)) {
                std::fprintf(stderr, "zirvane-texture-hashes: the side is one of 256, 512, 1024, 2048, 4096\n");
                return 2;
            }
            continue;
        }
        const std::string path = argv[a];
        std::vector<std::uint8_t> bytes;
        std::uint64_t hashes[zirvane::kLayerCount];
        if (side == zirvane::kSide) {
            zirvane::Engine e;
            if (!zirvane::ReadWholeFile(path, bytes, 1 << 20) || !zirvane::LoadTextureBytes(e, bytes).ok) {
                std::fprintf(stderr, "%s: not a texture file\n", path.c_str());
                status = 1;
                continue;
            }
            for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
                hashes[layer] = zirvane::LayerHash(e.pixels(layer));
            const std::size_t slash = path.find_last_of("/\\");
            std::printf("Golden{\"%s\", {", path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
        } else {
            const bool read = zirvane::ReadWholeFile(path, bytes, 1 << 20);
            const std::optional<zirvane::LayersAt> layers =
                read ? zirvane::ReplayTextureAt(bytes, side) : std::nullopt;
            if (!layers) {
                std::fprintf(stderr, "%s: not a texture file\n", path.c_str());
                status = 1;
                continue;
            }
            for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
                hashes[layer] = zirvane::LayerHash(layers->pixels(layer), layers->count());
            std::printf("GoldenAt{\"%s\", %d, {", path.c_str(), side);
        }
        PrintHashes(hashes);
    }
    return status;
}
