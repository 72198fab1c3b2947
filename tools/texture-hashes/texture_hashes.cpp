// zirvane-texture-hashes FILE...: loads each texture file and prints the FNV-1a
// hash of each of its four layers in the golden test's form,
//   Golden{"NAME.pxw", {0x...ull, 0x...ull, 0x...ull, 0x...ull}},
// so that a build on another platform, or under a preloaded maths library,
// is compared with the committed hashes. Exit status 1 when a file does not
// load. `--libm-probe` prints the C library's sin(0.5), to show that a
// preloaded library is in effect.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/layer_hash.h"
#include "engine/formats/file_io.h"
#include "engine/formats/texture_file.h"

int main(int argc, char** argv)
{
    int status = 0;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--libm-probe") == 0) {
            volatile double half = 0.5;
            std::printf("%a\n", std::sin(half));
            continue;
        }
        const std::string path = argv[a];
        std::vector<std::uint8_t> bytes;
        zirvane::Engine e;
        if (!zirvane::ReadWholeFile(path, bytes, 1 << 20) || !zirvane::LoadTextureBytes(e, bytes).ok) {
            std::fprintf(stderr, "%s: not a texture file\n", path.c_str());
            status = 1;
            continue;
        }
        const std::size_t slash = path.find_last_of("/\\");
        std::printf("Golden{\"%s\", {", path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
        for (int layer = 0; layer < zirvane::kLayerCount; ++layer)
            std::printf("%s0x%016llxull", layer ? ", " : "",
                        static_cast<unsigned long long>(zirvane::LayerHash(e.pixels(layer))));
        std::printf("}},\n");
    }
    return status;
}
