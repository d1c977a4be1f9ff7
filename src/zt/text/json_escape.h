// A GBK text as the inside of a JSON string literal. Free of windows.h.
#pragma once

#include <string>
#include <string_view>

namespace zt::text {

// Walks the text character-wise: backslash and double quote get a backslash,
// CR, LF and tab become \r, \n and \t, the other control characters \u00XX,
// and a lead byte without its trail byte becomes \ufffd, since written as it
// is it would pair with the next byte (an escape's backslash or the closing
// quote) in the reader's eyes. Everything else, double-byte characters
// included, is copied as it is, so a trail byte 0x5C or 0x22 stays single.
std::string JsonEscape(std::string_view t);

}  // namespace zt::text
