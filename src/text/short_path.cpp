#include "text/short_path.h"

#include <windows.h>

#include <vector>

namespace zt {
namespace {

constexpr UINT kGbk = 936;

// Both conversions include the terminating zero.
std::vector<wchar_t> Wide(const std::string& text) {
  const int n = MultiByteToWideChar(kGbk, 0, text.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(n > 0 ? n : 1, L'\0');
  if (n > 0) MultiByteToWideChar(kGbk, 0, text.c_str(), -1, wide.data(), n);
  return wide;
}

std::string Narrow(const wchar_t* wide) {
  const int n = WideCharToMultiByte(kGbk, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::vector<char> text(n);
  WideCharToMultiByte(kGbk, 0, wide, -1, text.data(), n, nullptr, nullptr);
  return std::string(text.data());
}

}  // namespace

std::string ShortPath(const std::string& path) {
  const std::vector<wchar_t> wide = Wide(path);
  const DWORD needed = GetShortPathNameW(wide.data(), nullptr, 0);
  if (needed == 0) return {};
  std::vector<wchar_t> shortForm(needed, L'\0');
  const DWORD got = GetShortPathNameW(wide.data(), shortForm.data(), needed);
  if (got == 0 || got >= needed) return {};
  return Narrow(shortForm.data());
}

}  // namespace zt
