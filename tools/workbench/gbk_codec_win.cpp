/*
 * Converts between GBK and UTF-8 by way of UTF-16, using the Windows code page functions. From GBK
 * the conversion is strict and may yield nothing; from UTF-8 it always yields a text.
 */
#include <windows.h>

#include "gbk_codec.h"

namespace workbench {
namespace {

constexpr UINT kGbk = 936;

std::wstring Widen(UINT codePage, DWORD flags, std::string_view text, bool& ok) {
  ok = true;
  // The system call reports 0 for an empty input, which below would count as a failure, so an
  // empty text is answered first.
  if (text.empty()) return {};
  // With no buffer the call only returns the length needed; the second call fills it.
  int n = MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()),
                              nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ok = n > 0 && MultiByteToWideChar(codePage, flags, text.data(), static_cast<int>(text.size()),
                                    wide.data(), n) == n;
  return wide;
}

std::string Narrow(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                      nullptr, nullptr);
  return text;
}

}  // namespace

std::optional<std::string> Utf8FromGbkStrictly(std::string_view gbk) {
  bool ok = false;
  // MB_ERR_INVALID_CHARS makes a malformed byte fail the call instead of being replaced.
  std::wstring wide = Widen(kGbk, MB_ERR_INVALID_CHARS, gbk, ok);
  if (!ok) return std::nullopt;
  return Narrow(CP_UTF8, wide);
}

std::string GbkFromUtf8Text(std::string_view utf8) {
  bool ok = false;
  return Narrow(kGbk, Widen(CP_UTF8, 0, utf8, ok));
}

}  // namespace workbench
