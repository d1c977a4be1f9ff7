// A window class registered for as long as its windows live. The class is
// removed again afterwards: a class left behind would keep pointing into this
// library after the host unloads it, and a reloaded copy could not register.
#pragma once

#include <windows.h>

namespace zt {

class WindowClass {
 public:
  // Its windows take their messages in GBK.
  WindowClass(HINSTANCE module, const char* name, WNDPROC procedure);
  // Its windows take their messages in UTF-16, for texts GBK lacks.
  WindowClass(HINSTANCE module, const wchar_t* name, WNDPROC procedure);
  ~WindowClass();
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

 private:
  HINSTANCE module_;
  ATOM atom_;
};

}  // namespace zt
