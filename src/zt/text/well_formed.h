// Whether bytes are well-formed GBK: every lead byte is followed by a trail
// byte (0x40 to 0x7E, 0x80 to 0xFE), and no byte stands that code page 936
// leaves undefined (0xFF). A path that is not converts to other characters
// (a '?' among them) on its way to the file system. Free of windows.h.
#pragma once

#include <string_view>

#include "zt/text/text.h"

namespace zt::text {

inline bool IsWellFormedGbk(std::string_view t) {
  for (std::size_t i = 0; i < t.size(); i += CharWidth(t, i)) {
    if (static_cast<unsigned char>(t[i]) == 0xFF || IsLoneLeadByte(t, i)) return false;
  }
  return true;
}

}  // namespace zt::text
