// Texture listings: a text form of the texture file, one statement per record,
// that people keep in version control and build back into the identical file.
//
//   # comment                       (a word starting with # runs to the line's end)
//   plasma layer=0 xsines=3 ysines=5 channel=G
//   cells layer=1 channel=R points=14 strength=100 seed=8520026
//   picture layer=2 colour0=#000000 colour1=#FFFFFF file=logo.raw
//   raw opcode=7 bytes=1,2,3,4,5,6,7,8
//   trailing hex=0600000000000000
//
// A statement is an operation's listing name (the dispatch table's) with its
// parameters as name=value in any order; a parameter left out is 0. Layers are
// 0-3, channels R, G or B, values 0-255, seeds 0-4294967295, colours #RRGGBB;
// numbers may be written 0x... in hex. A record byte no parameter covers is
// bK=value (K 1-8). The picture's 8192 bytes come as hex=DIGITS, base64=TEXT or
// file=PATH (a .raw file of exactly 8192 bytes, or a 256 x 256 .png whose
// pixels of at least half luminance, laid over black, set their bit: the
// picture importer's rule, picture_import.h); hex= or base64= with no
// value takes the lines that follow, up to a line holding only "end". A value
// with spaces is written in double quotes. `raw` gives any record byte for
// byte (a picture record, opcode 40, with its data as above); `trailing` gives
// the bytes after the counted records, which loading reads but never replays,
// and comes last. The file's count byte is the number of record statements,
// and a listing needs at least one.
//
// A file= path is relative and stays inside the listing's folder once ".."
// and symbolic links are resolved, and names a regular file; reading files
// anywhere else must be asked for (ListingFiles::anywhere). A listing is
// hostile input like any file: it is at most 16 MiB, a line at most 1 MiB, a
// statement at most 4,096 words, and it builds in time linear in its length.
//
// BuildTexture is the reader (listing_reader.cpp), DumpTexture and
// DescribeRecord the writer (listing_writer.cpp); the words, numbers, quoting
// and data encodings they share are listing_text.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/formats/texture_file.h"

namespace zirvane {

inline constexpr std::size_t kLongestListing = std::size_t(16) << 20;
inline constexpr const char* kLongestListingText = "16 MiB";
inline constexpr std::size_t kLongestLine = std::size_t(1) << 20;
inline constexpr int kMostWords = 4096;
inline constexpr const char* kMostWordsText = "4,096";

// Where and why a listing does not build. Lines and columns count from 1; a
// column counts characters, a tab as one.
struct ListingError {
    int line = 0;
    int column = 0;
    std::string message;
};

// A built listing: the texture file's bytes, or the first error and no bytes.
// Warnings name records that build but drop out of the texture when it loads.
struct BuiltTexture {
    std::vector<std::uint8_t> file;
    std::optional<ListingError> error;
    std::vector<ListingError> warnings;
    std::vector<std::string> filesRead;  // the files file= read, as opened
};

// Which files a listing's file= may read.
struct ListingFiles {
    std::string folder;     // where relative paths start: the listing's folder (empty: the working folder)
    bool anywhere = false;  // any path, absolute or outside the folder
};

// One record's statement without its picture data: named parameters when
// replay runs the record, otherwise "raw opcode=N bytes=b1,...,b8".
std::string DescribeRecord(const FilterRecord& record);

// The listing of a texture file's bytes, from which BuildTexture makes the same
// bytes again: every counted record, including those replay skips, and the
// bytes after them. The same refusal as loading for a file that is no texture,
// and for one that counts no records ("Texture has 0 filters!").
FileReport DumpTexture(std::span<const std::uint8_t> file, std::string& listing);

// The texture file a listing describes. Relative picture paths start at
// `folder` (the listing's own folder; empty for the working folder), and
// file= reads only inside it.
BuiltTexture BuildTexture(std::string_view listing, const std::string& folder);
BuiltTexture BuildTexture(std::string_view listing, const ListingFiles& files);

}  // namespace zirvane
