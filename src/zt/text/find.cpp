#include <algorithm>

#include "zt/text/match.h"
#include "zt/text/text.h"

namespace zt::text {

int Find(std::string_view t, std::string_view p, std::optional<int> start, bool ignoreCase) {
  std::size_t from = (start && *start > 1) ? static_cast<std::size_t>(*start) - 1 : 0;
  if (from >= t.size()) return -1;
  if (p.empty()) return 1;
  for (std::size_t i = from; i + p.size() <= t.size(); i += CharWidth(t, i)) {
    if (detail::MatchesAt(t, i, p, ignoreCase)) return static_cast<int>(i) + 1;
  }
  return -1;
}

int FindFromEnd(std::string_view t, std::string_view p, std::optional<int> start, bool ignoreCase) {
  std::size_t end = t.size();
  if (start) end = *start <= 1 ? 0 : std::min(static_cast<std::size_t>(*start) - 1, t.size());
  std::string_view region = t.substr(0, end);
  if (region.empty()) return -1;
  if (p.empty()) return 1;
  int last = -1;
  for (std::size_t i = 0; i + p.size() <= region.size(); i += CharWidth(region, i)) {
    if (detail::MatchesAt(region, i, p, ignoreCase)) last = static_cast<int>(i) + 1;
  }
  return last;
}

}  // namespace zt::text
