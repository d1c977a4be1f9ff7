// A window's text as the ANSI (GBK) bytes the window holds, read at its full
// length rather than through a fixed buffer.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace zttest {

inline std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  int got = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

}  // namespace zttest
