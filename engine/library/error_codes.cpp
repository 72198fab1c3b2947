#include "engine/library/error_codes.h"

#include <string_view>

#include "engine/formats/texture_file.h"

namespace zirvane {
namespace {

struct ReportRow {
    std::string_view text;
    ErrorCode code;
};

// A texture file's refusals; a read that failed carries the reason instead.
constexpr ReportRow kLoadRefusals[] = {
    {kNotPxw, ErrorCode::NotATexture},
    {kDamaged, ErrorCode::Damaged},
    {kTooLong, ErrorCode::TooLong},
    {kNoFilters, ErrorCode::NoFilters},
};

constexpr ReportRow kReadReasons[] = {
    {kNoSuchFile, ErrorCode::NoSuchFile},
    {kIsAFolder, ErrorCode::NotAFile},
    {kNotARegularFile, ErrorCode::NotAFile},
    {kPermissionDenied, ErrorCode::PermissionDenied},
};

}  // namespace

ErrorCode LoadErrorCode(const FileReport& report)
{
    if (report.ok)
        return ErrorCode::None;
    for (const ReportRow& row : kReadReasons)
        if (report.reason == row.text)
            return row.code;
    for (const ReportRow& row : kLoadRefusals)
        if (report.text == row.text)
            return row.code;
    // Any other failure to read, such as an input/output error, leaves no texture.
    return ErrorCode::NotATexture;
}

ErrorCode SaveErrorCode(const FileReport& report) { return report.ok ? ErrorCode::None : ErrorCode::WriteFailed; }

const char* ErrorMessage(ErrorCode code) noexcept
{
    switch (code) {
    case ErrorCode::None: return "No error";
    case ErrorCode::NoSuchFile: return kNoSuchFile;
    case ErrorCode::NotAFile: return kNotARegularFile;
    case ErrorCode::PermissionDenied: return kPermissionDenied;
    case ErrorCode::NotATexture: return kNotPxw;
    case ErrorCode::Damaged: return kDamaged;
    case ErrorCode::TooLong: return kTooLong;
    case ErrorCode::NoFilters: return kNoFilters;
    case ErrorCode::BadArgument: return "An argument is out of range or a null pointer";
    case ErrorCode::WriteFailed: return kCreationFailed;
    case ErrorCode::OutOfMemory: return "Out of memory";
    }
    return "Unknown error code";
}

}  // namespace zirvane
