#include "zt/services/module_path.h"

#include <vector>

#include "zt/services/code_page.h"
#include "zt/text/path_split.h"

namespace zt {

std::string ModulePath(HMODULE module) {
  // Asked for in UTF-16, so the path does not depend on the ANSI code page.
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n < buffer.size()) return Narrow(std::wstring_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramDirectory() { return text::Folder(ModulePath()); }

}  // namespace zt
