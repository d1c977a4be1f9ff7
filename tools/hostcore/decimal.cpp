/*
 * Accepts a text only if strtoll read it to its end without overflow: "12a" stops at 'a' and gives
 * nullopt.
 */
#include "hostcore/decimal.h"

#include <cerrno>
#include <cstdlib>

namespace zt::hostcore {

std::optional<long long> ParseDecimal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // A successful strtoll leaves errno alone, so an old ERANGE would look like an overflow.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return std::nullopt;
  return v;
}

}  // namespace zt::hostcore
