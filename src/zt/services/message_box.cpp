#include "zt/services/message_box.h"

#include <windows.h>

namespace zt {
namespace {

constexpr char kDefaultTitle[] = "信息：";

// Button identifiers in the order of their indices.
constexpr int kButtons[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};

int ButtonIndex(int id) {
  for (int i = 0; i < static_cast<int>(sizeof kButtons / sizeof kButtons[0]); ++i) {
    if (kButtons[i] == id) return i;
  }
  return -1;
}

}  // namespace

int ShowMessageBox(const std::string& text, uint32_t style, const std::optional<std::string>& title,
                   HWND__* owner) {
  if (!(style & MB_SYSTEMMODAL)) style |= MB_TASKMODAL;
  const int pressed =
      MessageBoxA(owner, text.c_str(), title ? title->c_str() : kDefaultTitle, style);
  return ButtonIndex(pressed);
}

}  // namespace zt
