// A window class registered for as long as its window lives. The class is
// removed again afterwards: a class left behind would keep pointing into this
// library after the host unloads it, and a reloaded copy could not register.
#pragma once

#include <windows.h>

namespace zt {

class WindowClass {
 public:
  WindowClass(HINSTANCE module, const char* name, WNDPROC procedure);
  ~WindowClass();
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

 private:
  HINSTANCE module_;
  const char* name_;
  bool registered_;
};

}  // namespace zt
