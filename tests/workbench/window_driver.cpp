// Plays the person in front of a plug-in's window from outside the process
// that shows it, as the workbench tests need: types into the window's edit
// box, or closes the window; reads its labels, or says where its close
// button is.
//
//   window_driver TITLE type TEXT   (selects all, then types TEXT over it; a
//                                    line break in TEXT is typed as Enter)
//   window_driver TITLE close
//   window_driver TITLE labels      (prints each label's text, UTF-8)
//   window_driver TITLE close-button  (prints "X Y", the screen point the
//                                      window takes for its close button)
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWaitMilliseconds = 10000;

// Visible, not only found: a window is found while it still creates its
// controls, and shown once they are all there.
HWND WaitForWindow(const wchar_t* title) {
  for (int waited = 0; waited < kWaitMilliseconds; waited += 50) {
    HWND window = FindWindowW(nullptr, title);
    if (window && IsWindowVisible(window)) return window;
    Sleep(50);
  }
  return nullptr;
}

void PrintUtf8Line(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string utf8(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n,
                      nullptr, nullptr);
  std::printf("%s\n", utf8.c_str());
}

int PrintLabels(HWND window) {
  for (HWND label = FindWindowExW(window, nullptr, L"Static", nullptr); label;
       label = FindWindowExW(window, label, L"Static", nullptr)) {
    wchar_t text[512] = {};
    GetWindowTextW(label, text, 512);
    PrintUtf8Line(text);
  }
  return 0;
}

bool HitsClose(HWND window, int x, int y) {
  return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE;
}

// Asks the window itself, point by point along its top edge, where its
// close button is: a click there is what a person does.
int PrintCloseButton(HWND window) {
  RECT frame = {};
  GetWindowRect(window, &frame);
  for (int y = frame.top; y < frame.top + 40 && y < frame.bottom; ++y) {
    for (int x = frame.right - 1; x > frame.right - 80 && x > frame.left; --x) {
      if (HitsClose(window, x, y)) {
        int left = x, bottom = y;
        while (HitsClose(window, left - 1, y)) --left;
        int middle = (left + x) / 2;
        while (HitsClose(window, middle, bottom + 1)) ++bottom;
        std::printf("%d %d\n", middle, (y + bottom) / 2);
        return 0;
      }
    }
  }
  std::fprintf(stderr, "window_driver: the window has no close button\n");
  return 1;
}

int Run(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_driver TITLE type TEXT | close | labels | close-button\n");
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
  if (action == L"labels") return PrintLabels(window);
  if (action == L"close-button") return PrintCloseButton(window);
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
