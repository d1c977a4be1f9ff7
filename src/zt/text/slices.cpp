// Byte-wise slices: they may cut a double-byte character in two.
#include <algorithm>

#include "zt/text/text.h"

namespace zt::text {

std::string Left(std::string_view t, int n) {
  if (n <= 0) return {};
  return std::string(t.substr(0, static_cast<std::size_t>(n)));
}

std::string Right(std::string_view t, int n) {
  if (n <= 0) return {};
  std::size_t take = std::min(static_cast<std::size_t>(n), t.size());
  return std::string(t.substr(t.size() - take));
}

std::string Middle(std::string_view t, int start, int n) {
  if (start < 1 || static_cast<std::size_t>(start) > t.size() || n <= 0) return {};
  return std::string(t.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(n)));
}

}  // namespace zt::text
