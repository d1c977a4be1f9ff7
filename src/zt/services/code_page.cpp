#include "zt/services/code_page.h"

#include <windows.h>

namespace zt {
namespace {

template <typename View>
int Size(View text) {
  return static_cast<int>(text.size());
}

std::optional<std::wstring> ToWide(std::string_view text, UINT codePage, DWORD flags) {
  if (text.empty()) return std::wstring();
  const int n = MultiByteToWideChar(codePage, flags, text.data(), Size(text), nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  if (MultiByteToWideChar(codePage, flags, text.data(), Size(text), wide.data(), n) != n) {
    return std::nullopt;
  }
  return wide;
}

// `defaulted`, when given, tells whether a character became the default one.
std::optional<std::string> ToBytes(std::wstring_view wide, UINT codePage, DWORD flags,
                                   BOOL* defaulted) {
  if (wide.empty()) return std::string();
  const int n =
      WideCharToMultiByte(codePage, flags, wide.data(), Size(wide), nullptr, 0, nullptr, defaulted);
  if (n <= 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(n), '\0');
  if (WideCharToMultiByte(codePage, flags, wide.data(), Size(wide), text.data(), n, nullptr,
                          defaulted) != n) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::wstring Widen(std::string_view text, unsigned codePage) {
  return ToWide(text, codePage, 0).value_or(std::wstring());
}

std::string Narrow(std::wstring_view wide, unsigned codePage) {
  return ToBytes(wide, codePage, 0, nullptr).value_or(std::string());
}

std::optional<std::wstring> WidenStrictly(std::string_view text, unsigned codePage) {
  return ToWide(text, codePage, MB_ERR_INVALID_CHARS);
}

std::optional<std::string> NarrowStrictly(std::wstring_view wide, unsigned codePage) {
  // UTF-8 takes neither best-fit nor default-character arguments; what it
  // cannot encode is a lone surrogate, which it refuses under this flag.
  const bool utf8 = codePage == CP_UTF8;
  BOOL defaulted = FALSE;
  std::optional<std::string> text =
      ToBytes(wide, codePage, utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS,
              utf8 ? nullptr : &defaulted);
  // The round trip catches a look-alike the system substituted despite the
  // flag.
  if (!text || defaulted || Widen(*text, codePage) != wide) return std::nullopt;
  return text;
}

}  // namespace zt
