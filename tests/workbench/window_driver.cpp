// Plays the person in front of a plug-in's window from outside the process
// that shows it, as the workbench tests need: types into the window's edit
// box, or closes the window.
//
//   window_driver TITLE type TEXT   (selects all, then types TEXT over it; a
//                                    line break in TEXT is typed as Enter)
//   window_driver TITLE close
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWaitMilliseconds = 10000;

HWND WaitForWindow(const wchar_t* title) {
  for (int waited = 0; waited < kWaitMilliseconds; waited += 50) {
    if (HWND window = FindWindowW(nullptr, title)) return window;
    Sleep(50);
  }
  return nullptr;
}

int Run(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_driver TITLE type TEXT | window_driver TITLE close\n");
    return 2;
  }
  HWND window = WaitForWindow(argv[1]);
  if (!window) {
    std::fprintf(stderr, "window_driver: no window with that title\n");
    return 1;
  }
  std::wstring action = argv[2];
  if (action == L"close") {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
  }
  HWND box = FindWindowExW(window, nullptr, L"Edit", nullptr);
  if (action != L"type" || argc < 4 || !box) {
    std::fprintf(stderr, "window_driver: nothing to type into, or nothing to type\n");
    return 1;
  }
  // Sent, not posted: each keystroke has been handled (and saved) when the
  // call returns.
  SendMessageW(box, EM_SETSEL, 0, -1);
  for (const wchar_t* c = argv[3]; *c; ++c) {
    SendMessageW(box, WM_CHAR, *c == L'\n' ? L'\r' : *c, 1);
  }
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  int code = Run(argc, argv);
  LocalFree(argv);
  return code;
}
