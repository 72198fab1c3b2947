// zirvane-render-at FILE N PREFIX: renders a texture file at side N (256,
// 512, 1024, 2048 or 4096) through the definitions, the reference for what a
// render at N is, and writes each layer as PREFIX-0.png .. PREFIX-3.png.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/formats/file_io.h"
#include "engine/formats/png.h"
#include "engine/formats/texture_file.h"
#include "tools/resolution/reference_render.h"

int main(int argc, char** argv)
{
    using namespace zirvane;
    if (argc != 4) {
        std::fprintf(stderr, "usage: zirvane-render-at FILE N PREFIX\n");
        return 2;
    }
    const int side = std::atoi(argv[2]);
    if (!IsRenderSide(side)) {
        std::fprintf(stderr, "zirvane-render-at: the side is one of 256, 512, 1024, 2048, 4096, not %s\n", argv[2]);
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    const FileReport read = ReadTextureFile(argv[1], bytes);
    const std::optional<LayersAt> render = read.ok ? RenderTextureAt(bytes, side) : std::nullopt;
    if (!render) {
        std::fprintf(stderr, "%s: %s\n", argv[1], read.ok ? "not a texture" : read.OneLine().c_str());
        return 1;
    }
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
