#include "zt/hostapi/api_lookup.h"

#include "zt/text/text.h"

namespace zt {

std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        int start, bool ignoreCase) {
  constexpr std::string_view kQuoteWord = "#引号";
  std::string leftText = text::ReplaceAll(left, kQuoteWord, std::string_view("\""));
  std::string rightText = text::ReplaceAll(right, kQuoteWord, std::string_view("\""));
  int p = text::Find(text, leftText, start, ignoreCase);
  if (p == -1) return {};
  p += static_cast<int>(leftText.size());
  int q = text::Find(text, rightText, p, ignoreCase);
  if (q == -1) return {};
  return text::Middle(text, p, q - p);
}

uint32_t FindApiAddress(std::string_view apiTable, std::string_view name) {
  std::string key = "\"";
  key.append(name).append("\":");
  std::string value = TextBetween(apiTable, key, ",", 0, false);
  // The last member has no comma behind it.
  if (value.empty()) value = TextBetween(apiTable, key, "}", 0, false);
  return static_cast<uint32_t>(text::ToInt32(value));
}

}  // namespace zt
