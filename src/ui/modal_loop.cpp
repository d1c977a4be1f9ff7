#include "ui/modal_loop.h"

#include <windows.h>

namespace zt {

void RunModalLoop(const bool& open) {
  MSG msg;
  while (open) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) return;
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace zt
