// Byte comparison shared by the find and replace operations.
#pragma once

#include <cstddef>
#include <string_view>

namespace zt::text::detail {

inline unsigned char FoldAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// True when p stands at byte index i of t; with foldCase, ASCII letters of
// either case match.
inline bool MatchesAt(std::string_view t, std::size_t i, std::string_view p, bool foldCase) {
  if (i + p.size() > t.size()) return false;
  for (std::size_t k = 0; k < p.size(); ++k) {
    unsigned char a = static_cast<unsigned char>(t[i + k]);
    unsigned char b = static_cast<unsigned char>(p[k]);
    if (foldCase ? FoldAscii(a) != FoldAscii(b) : a != b) return false;
  }
  return true;
}

}  // namespace zt::text::detail
