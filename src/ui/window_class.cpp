/*
 * Ties a window class's registration to an object's lifetime.
 */
#include "ui/window_class.h"

namespace zt {

WindowClass::WindowClass(HINSTANCE module, const char* name, WNDPROC procedure)
    : module_(module), name_(name) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = module;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // Win32 takes a system colour as its index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  registered_ = RegisterClassExA(&wc) != 0;
}

WindowClass::~WindowClass() {
  // After a failed registration the name may belong to another's class.
  if (registered_) UnregisterClassA(name_, module_);
}

}  // namespace zt
