#include "zt/text/match.h"
#include "zt/text/text.h"

namespace zt::text {

std::string ReplaceAll(std::string_view t, std::string_view p,
                       std::optional<std::string_view> replacement, std::optional<int> start,
                       std::optional<int> count, bool caseSensitive) {
  std::size_t from = (start && *start > 1) ? static_cast<std::size_t>(*start) - 1 : 0;
  if (t.empty() || p.empty() || from >= t.size() || (count && *count == 0)) {
    return std::string(t);
  }
  std::string_view r = replacement.value_or(std::string_view());
  // A negative count sets no limit, as a missing one does.
  const bool limited = count && *count > 0;
  int replaced = 0;

  std::string out(t.substr(0, from));
  std::size_t i = from;
  while (i < t.size() && !(limited && replaced == *count)) {
    if (detail::MatchesAt(t, i, p, !caseSensitive)) {
      out.append(r);
      i += p.size();
      ++replaced;
    } else {
      std::size_t w = CharWidth(t, i);
      out.append(t.substr(i, w));
      i += w;
    }
  }
  out.append(t.substr(i));
  return out;
}

}  // namespace zt::text
