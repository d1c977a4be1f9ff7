#include "zt/services/profile_value.h"

namespace zt {
namespace {

// The bytes the read takes for blanks, as measured: 0x1A (end of file in old
// text files) counts as one too. A stored tail holds no CR or LF, but a
// value may.
constexpr std::string_view kBlanks = " \t\n\v\f\r\x1a";

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

}  // namespace

std::string ProfileValueAsRead(std::string_view value) {
  const std::size_t first = value.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  value = value.substr(first, value.find_last_not_of(kBlanks) - first + 1);
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

std::string ProfileValueToWrite(std::string_view value) {
  // Blanks and quotes are single bytes below 0x40, never the trail byte of
  // a GBK character, so the ends can be looked at byte-wise.
  if (value.empty()) return {};
  const bool atRisk = IsBlank(value.front()) || IsBlank(value.back()) || IsQuote(value.front()) ||
                      IsQuote(value.back());
  if (!atRisk) return std::string(value);
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted.append(1, '"').append(value).append(1, '"');
  return quoted;
}

}  // namespace zt
