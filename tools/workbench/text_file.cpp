#include "workbench/text_file.h"

#include <windows.h>

#include "zt/services/code_page.h"
#include "zt/services/gbk_utf8.h"
#include "zt/services/scoped_win.h"

namespace workbench {

std::optional<std::string> ReadUtf8File(const std::string& gbkPath, bool& whole) {
  zt::Handle file(CreateFileW(zt::Widen(gbkPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    bytes.append(buffer, got);
  }
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  whole = zt::Gbk(bytes).has_value();
  return zt::GbkLenient(bytes);
}

}  // namespace workbench
