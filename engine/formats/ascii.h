// Names typed by users (file extensions, formats, channels) compared without
// regard to case. ASCII only, whatever the process's locale: the window sets
// the user's locale, in which std::tolower may map bytes differently.
#pragma once

#include <string>
#include <string_view>

namespace zirvane {

inline std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

}  // namespace zirvane
