#include "zt/text/text.h"

namespace zt::text {
namespace {

// Width of the blank at byte index i (1 for a space, 2 for A1 A1), or 0.
std::size_t BlankWidth(std::string_view t, std::size_t i) {
  if (t[i] == ' ') return 1;
  if (static_cast<unsigned char>(t[i]) == 0xA1 && i + 1 < t.size() &&
      static_cast<unsigned char>(t[i + 1]) == 0xA1) {
    return 2;
  }
  return 0;
}

}  // namespace

std::string Trim(std::string_view t) {
  std::size_t begin = 0;
  while (begin < t.size()) {
    std::size_t w = BlankWidth(t, begin);
    if (w == 0) break;
    begin += w;
  }
  // The end of the last character that is neither a blank nor a lead byte
  // without its trail byte: such a byte would otherwise stand last, and a
  // second trim would cut it.
  std::size_t end = begin;
  for (std::size_t i = begin; i < t.size();) {
    std::size_t w = CharWidth(t, i);
    if (BlankWidth(t, i) == 0 && !IsLoneLeadByte(t, i)) end = i + w;
    i += w;
  }
  return std::string(t.substr(begin, end - begin));
}

}  // namespace zt::text
