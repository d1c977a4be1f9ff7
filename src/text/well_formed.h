// Whether bytes are well-formed GBK: every lead byte is followed by a trail
// byte (0x40 to 0x7E, 0x80 to 0xFE), and no byte stands that code page 936
// leaves undefined (0xFF). A path that is not converts to other characters
// (a '?' among them) on its way to the file system. Free of windows.h.
#pragma once

#include <string_view>

#include "text/text.h"

namespace text {

inline bool IsWellFormedGbk(std::string_view t) {
  auto trails = [](unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE); };
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c == 0xFF) return false;
    if (!IsLeadByte(c)) continue;
    if (i + 1 == t.size() || !trails(static_cast<unsigned char>(t[i + 1]))) return false;
    ++i;
  }
  return true;
}

}  // namespace text
