#include "zt/services/short_path.h"

#include <windows.h>

#include <vector>

#include "zt/services/code_page.h"

namespace zt {

std::string ShortPath(const std::string& path) {
  const std::wstring wide = Widen(path);
  const DWORD needed = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (needed == 0) return {};
  std::vector<wchar_t> shortForm(needed, L'\0');
  const DWORD got = GetShortPathNameW(wide.c_str(), shortForm.data(), needed);
  if (got == 0 || got >= needed) return {};
  return Narrow(std::wstring_view(shortForm.data(), got));
}

}  // namespace zt
