// Which image format an output file is written in: its name's extension
// decides, in any case, for the command line, the window and the library alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zirvane {

enum class OutputFormat { Targa, Png, Dds };

// .tga, .png or .dds; nullopt for any other extension or none.
std::optional<OutputFormat> OutputFormatForPath(std::string_view path);
// "tga", "png" or "dds", in either case: the format named where no file name
// can tell it (standard output).
std::optional<OutputFormat> OutputFormatNamed(std::string_view name);
// ".tga", ".png", ".dds": what a save dialog adds to a name typed without one.
const char* OutputFormatExtension(OutputFormat format);

// Why `path` names no format, with the list of those that can be written.
std::string UnknownOutputExtension(std::string_view path);

// The format an output is written in, or why there is none.
struct FormatChoice {
    std::optional<OutputFormat> format;
    std::string refusal;
};
// The extension of `path` decides; a format `named` as well ("png"; empty for
// none) must be the same one. With no path (standard output) only the name
// can tell it, and must.
FormatChoice ChooseOutputFormat(std::string_view path, std::string_view named);

}  // namespace zirvane
