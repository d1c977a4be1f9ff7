#include "ui/modal_loop.h"

#include <windows.h>

namespace zt {

void RunModalLoop(const bool& open) {
  // The wide calls hand each window its messages as it expects them; the
  // narrow ones would squeeze a Unicode host window's characters through GBK.
  MSG msg;
  while (open) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) return;
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace zt
