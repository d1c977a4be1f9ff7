#include "zt/services/profile_encoding.h"

#include <algorithm>
#include <string>

#include "zt/services/code_page.h"

namespace zt {
namespace {

bool StartsWith(const Bytes& file, std::string_view mark) {
  return file.size() >= mark.size() &&
         std::equal(mark.begin(), mark.end(), file.begin(),
                    [](char m, uint8_t b) { return uint8_t(m) == b; });
}

bool HasMark(const Bytes& file) {
  return StartsWith(file, "\xEF\xBB\xBF") || StartsWith(file, "\xFF\xFE") ||
         StartsWith(file, "\xFE\xFF");
}

// Whether a line of `text` reads `[name]`, blanks around it aside.
bool HasSectionLine(std::wstring_view text, std::wstring_view name) {
  constexpr std::wstring_view kBlanks = L" \t";
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring_view::npos) end = text.size();
    std::wstring_view line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::wstring_view::npos) continue;
    line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
    if (line.size() == name.size() + 2 && line.front() == '[' && line.back() == ']' &&
        line.substr(1, name.size()) == name) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Bytes> Utf16FormOfUtf8Profile(const Bytes& file, std::string_view section) {
  if (HasMark(file)) return std::nullopt;
  const std::optional<std::wstring> text = WidenStrictly(
      std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), kUtf8CodePage);
  const std::optional<std::wstring> name = WidenStrictly(section);
  if (!text || !name || !HasSectionLine(*text, *name)) return std::nullopt;
  Bytes utf16 = {0xFF, 0xFE};
  utf16.reserve(2 + 2 * text->size());
  for (const wchar_t c : *text) {
    utf16.push_back(static_cast<uint8_t>(c & 0xFF));
    utf16.push_back(static_cast<uint8_t>(c >> 8));
  }
  return utf16;
}

}  // namespace zt
