// zirvane-cli: renders and lists texture files without the window.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/dispatch.h"
#include "engine/listing.h"
#include "engine/png.h"
#include "engine/targa.h"
#include "engine/texture_file.h"

using namespace zirvane;

namespace {

bool EndsWith(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

int Fail(const FileReport& report)
{
    std::cerr << "zirvane-cli: " << report.text << "\n";
    return 1;
}

int Render(const std::string& in, const std::string& out, int layer)
{
    Engine engine;
    const FileReport loaded = LoadTextureFile(engine, in);
    if (!loaded.ok)
        return Fail(loaded);
    const FileReport written =
        EndsWith(out, ".png") ? ExportPng(engine, layer, out) : ExportTarga(engine, layer, out);
    return written.ok ? 0 : Fail(written);
}

int Dump(const std::string& in)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(in, bytes, 4 + kListCapacity + 1))
        return Fail(FileReport::Problem(kNotPxw, kFileError));
    std::string listing;
    const FileReport report = DumpTexture(bytes, listing);
    if (!report.ok)
        return Fail(report);
    std::cout << listing;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Zirvane texture files from the command line"};
    app.require_subcommand(1);

    std::string renderIn, renderOut;
    int layer = 0;
    auto* render = app.add_subcommand("render", "Load a texture file and write one layer as Targa or PNG");
    render->add_option("input", renderIn, "Texture file (.pxw)")->required();
    render->add_option("-o,--output", renderOut, "Image to write (.tga, or .png for PNG)")->required();
    render->add_option("--layer", layer, "Layer to write")->check(CLI::Range(0, 3));

    std::string dumpIn;
    auto* dump = app.add_subcommand("dump", "List a texture file's records");
    dump->add_option("input", dumpIn, "Texture file (.pxw)")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }
    if (*render)
        return Render(renderIn, renderOut, layer);
    return Dump(dumpIn);
}
