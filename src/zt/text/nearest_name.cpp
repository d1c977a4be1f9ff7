#include "zt/text/nearest_name.h"

#include <algorithm>
#include <cstddef>

#include "zt/text/text.h"

namespace zt::text {
namespace {

std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t w = CharWidth(text, i);
    out.push_back(text.substr(i, w));
    i += w;
  }
  return out;
}

// Levenshtein distance over characters, one row at a time.
std::size_t Distance(const std::vector<std::string_view>& a,
                     const std::vector<std::string_view>& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string_view>& names) {
  const std::vector<std::string_view> wanted = Characters(name);
  std::string_view best;
  std::size_t bestDistance = static_cast<std::size_t>(-1);
  for (std::string_view candidate : names) {
    const std::size_t d = Distance(wanted, Characters(candidate));
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return std::string(best);
}

}  // namespace zt::text
