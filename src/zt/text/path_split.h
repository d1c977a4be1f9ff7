// A path's folder and file name, split character-wise: the trail byte 0x5C of
// a GBK character (淺 is 9C 5C) is no separator, as it is none to Windows.
// Both '\\' and '/' separate, as they do for Windows.
#pragma once

#include <string>
#include <string_view>

namespace zt::text {

// The part after the last separator; the whole path when it has none.
std::string FileName(std::string_view path);

// The part before the last separator, without it; empty when there is none.
std::string Folder(std::string_view path);

// The file name without its extension (from its last '.' on).
std::string Stem(std::string_view path);

}  // namespace zt::text
