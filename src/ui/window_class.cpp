#include "ui/window_class.h"

namespace zt {
namespace {

template <typename Class>
Class Described(HINSTANCE module, WNDPROC procedure) {
  Class wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = module;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  return wc;
}

}  // namespace

WindowClass::WindowClass(HINSTANCE module, const char* name, WNDPROC procedure) : module_(module) {
  WNDCLASSEXA wc = Described<WNDCLASSEXA>(module, procedure);
  wc.lpszClassName = name;
  atom_ = RegisterClassExA(&wc);
}

WindowClass::WindowClass(HINSTANCE module, const wchar_t* name, WNDPROC procedure)
    : module_(module) {
  WNDCLASSEXW wc = Described<WNDCLASSEXW>(module, procedure);
  wc.lpszClassName = name;
  atom_ = RegisterClassExW(&wc);
}

WindowClass::~WindowClass() {
  if (atom_) UnregisterClassA(MAKEINTATOM(atom_), module_);
}

}  // namespace zt
