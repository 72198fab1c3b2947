#include "engine/formats/output_format.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "engine/formats/ascii.h"
#include "engine/formats/quoting.h"

namespace zirvane {
namespace {

struct FormatRow {
    OutputFormat format;
    const char* extension;
    const char* name;
};

constexpr FormatRow kFormats[] = {
    {OutputFormat::Targa, ".tga", "tga"},
    {OutputFormat::Png, ".png", "png"},
    {OutputFormat::Dds, ".dds", "dds"},
};

std::string ExtensionOf(std::string_view path) { return std::filesystem::path(path).extension().string(); }

}  // namespace

std::optional<OutputFormat> OutputFormatForPath(std::string_view path)
{
    const std::string extension = AsciiLower(ExtensionOf(path));
    for (const FormatRow& row : kFormats)
        if (extension == row.extension)
            return row.format;
    return std::nullopt;
}

std::optional<OutputFormat> OutputFormatNamed(std::string_view name)
{
    const std::string lower = AsciiLower(name);
    for (const FormatRow& row : kFormats)
        if (lower == row.name)
            return row.format;
    return std::nullopt;
}

const char* OutputFormatExtension(OutputFormat format)
{
    return std::find_if(std::begin(kFormats), std::end(kFormats), [&](const FormatRow& r) {
               return r.format == format;
           })->extension;
}

std::string UnknownOutputExtension(std::string_view path)
{
    const std::string extension = ExtensionOf(path);
    std::string message = extension.empty() ? "the output name has no extension" : "unknown output extension " + Quoted(extension);
    message += ": use ";
    for (std::size_t i = 0; i < std::size(kFormats); ++i)
        message += std::string(i == 0 ? "" : i + 1 == std::size(kFormats) ? " or " : ", ") + kFormats[i].extension;
    return message;
}

FormatChoice ChooseOutputFormat(std::string_view path, std::string_view named)
{
    const std::optional<OutputFormat> asked = named.empty() ? std::nullopt : OutputFormatNamed(named);
    if (!named.empty() && !asked)
        return {std::nullopt, "unknown format " + Quoted(named) + ": use tga, png or dds"};
    if (path.empty())
        return {asked, asked ? std::string() : std::string("a format must be named where no file name tells it")};
    const std::optional<OutputFormat> format = OutputFormatForPath(path);
    if (!format)
        return {std::nullopt, UnknownOutputExtension(path)};
    if (asked && *asked != *format)
        return {std::nullopt, "--format " + std::string(named) + " contradicts the extension of " + Quoted(path) +
                                  ", which writes " + (OutputFormatExtension(*format) + 1)};
    return {format, {}};
}

}  // namespace zirvane
