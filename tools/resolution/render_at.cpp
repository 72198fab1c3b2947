// zirvane-render-at FILE N PREFIX: renders a texture file at side N (256,
// 512, 1024, 2048 or 4096) through the definitions, the reference for what a
// render at N is, and writes each layer as PREFIX-0.png .. PREFIX-3.png.
// zirvane-render-at --hashes --side N FILE...: prints each file's layer
// hashes at N in the sized golden test's form, with the path as given,
//     GoldenAt{"PATH", N, {0x...ull, 0x...ull, 0x...ull, 0x...ull}},
// as zirvane-texture-hashes --side N prints the engine's render: tools/check-hashes
// takes either.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/layer_hash.h"
#include "engine/formats/file_io.h"
#include "engine/formats/png.h"
#include "engine/formats/texture_file.h"
#include "tools/resolution/reference_render.h"

namespace {

using namespace zirvane;

int Side(const char* text)
{
    const int side = std::atoi(text);
    if (!IsRenderSide(side)) {
        std::fprintf(stderr, "zirvane-render-at: the side is one of 256, 512, 1024, 2048, 4096, not %s\n", text);
        return 0;
    }
    return side;
}

std::optional<LayersAt> Render(const char* path, int side)
{
    std::vector<std::uint8_t> bytes;
    const FileReport read = ReadTextureFile(path, bytes);
    std::optional<LayersAt> render = read.ok ? RenderTextureAt(bytes, side) : std::nullopt;
    if (!render)
        std::fprintf(stderr, "%s: %s\n", path, read.ok ? "not a texture" : read.OneLine().c_str());
    return render;
}

int Hashes(int side, int count, char** paths)
{
    int status = 0;
    for (int i = 0; i < count; ++i) {
        const std::optional<LayersAt> render = Render(paths[i], side);
        if (!render) {
            status = 1;
            continue;
        }
        std::printf("GoldenAt{\"%s\", %d, {", paths[i], side);
        for (int layer = 0; layer < kLayerCount; ++layer)
            std::printf("%s0x%016llxull", layer ? ", " : "",
                        static_cast<unsigned long long>(LayerHash(render->pixels(layer), render->count())));
        std::printf("}},\n");
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--hashes") == 0 && std::strcmp(argv[2], "--side") == 0) {
        const int side = Side(argv[3]);
        return side ? Hashes(side, argc - 4, argv + 4) : 2;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: zirvane-render-at FILE N PREFIX | --hashes --side N FILE...\n");
        return 2;
    }
    const int side = Side(argv[2]);
    if (!side)
        return 2;
    const std::optional<LayersAt> render = Render(argv[1], side);
    if (!render)
        return 1;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const std::string path = std::string(argv[3]) + "-" + std::to_string(layer) + ".png";
        const std::vector<std::uint8_t> png = PngBytes(render->pixels(layer), side, side);
        const FileReport written = png.empty() ? FileReport::Problem(kPngUnavailable, kFileError) : WriteFileAtomically(path, png);
        if (!written.ok) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), written.OneLine().c_str());
            return 1;
        }
    }
    return 0;
}
