// Text from outside (a file name, a word of a listing, a command-line value) as
// a message shows it. Such text may be megabytes long or hold a terminal's
// escape sequences; a message never passes either on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zirvane {

// The most bytes of one piece of outside text that a message repeats.
inline constexpr std::size_t kShownBytes = 80;

// At most `most` bytes of `text`, whole characters, with "..." after a cut.
// Control characters (C0, DEL and C1), bytes that are no UTF-8 and the
// backslash become escapes (\x1b, \\), so what is shown is plain text.
std::string Shown(std::string_view text, std::size_t most = kShownBytes);
// The same in double quotes, a quote inside it written \".
std::string Quoted(std::string_view text);

}  // namespace zirvane
