// The one place where what the engine reports becomes the library's error
// codes, and the text of each code.
#pragma once

#include "engine/formats/file_io.h"
#include "zirvane/zirvane.h"

namespace zirvane {

// The code of a texture load's report: the reason of a read that failed, or
// the texture file's refusal.
ErrorCode LoadErrorCode(const FileReport& report);
// The code of a file write's report.
ErrorCode SaveErrorCode(const FileReport& report);

}  // namespace zirvane
