// How long the settings window takes to appear over a stored tail of 10 KB,
// 100 KB and 1 MB: from the call of _ControlPanel until the window is
// visible. Not a test: it prints the times and the target (1 MB within 5 s)
// and fails only when the window does not appear at all or opening changed
// the file.
//
//   cmake --build build --target window_open_bench
//   ZT_WINEPREFIX=$PWD/build/wineprefix cmake/wine-run.sh build/bin/window_open_bench.exe
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/temp_directory.h"
#include "zt/testhost/enabled_plugin.h"

namespace {

constexpr char kTitle[] = ZT_PLUGIN_NAME;
constexpr double kTargetSeconds = 5.0;
constexpr double kPatienceSeconds = 300.0;

BOOL CALLBACK FindVisibleTitle(HWND window, LPARAM found) {
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::string(title) != kTitle || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// A tail of `bytes` bytes in lines of Chinese text, as a hand-edited file
// might hold it.
std::string StoredTail(std::size_t bytes) {
  std::string stored;
  while (stored.size() < bytes)
    stored += "落款助手的尾巴，很长的一行" + std::to_string(stored.size()) + "\\n";
  return stored;
}

// Seconds until the window is visible, or a negative number when it never is;
// `shown` gets the length of the edit box's text.
double OpenSeconds(const zt::testkit::EnabledPlugin& plugin, int& shown) {
  DWORD threadId = 0;
  std::thread panel([&] {
    threadId = GetCurrentThreadId();
    plugin.Plugin().ControlPanel();
  });
  const auto start = std::chrono::steady_clock::now();
  double seconds = -1;
  HWND window = nullptr;
  for (;;) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (threadId) EnumThreadWindows(threadId, &FindVisibleTitle, reinterpret_cast<LPARAM>(&window));
    if (window) {
      seconds = elapsed;
      break;
    }
    if (elapsed > kPatienceSeconds) break;
    Sleep(1);
  }
  if (window) {
    shown = GetWindowTextLengthA(FindWindowExA(window, nullptr, "Edit", nullptr));
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  panel.join();
  return seconds;
}

}  // namespace

int main() {
  zttest::TempDirectory dir;
  zt::testkit::EnabledPlugin plugin(dir.Path(), "bench-key");
  if (!plugin.Registered()) {
    std::printf("the plug-in did not load or register\n");
    return 1;
  }
  const std::string profile = dir.File("尾巴内容.ini");
  bool ok = true;
  double atLargest = 0;
  for (std::size_t bytes : {10u << 10, 100u << 10, 1u << 20}) {
    // Written by hand: the profile service cannot write values this long.
    zttest::PutFile(profile, "[配置]\r\n内容=" + StoredTail(bytes) + "\r\n");
    const std::string before = zttest::GetFile(profile);
    int shown = 0;
    const double seconds = OpenSeconds(plugin, shown);
    const bool unchanged = zttest::GetFile(profile) == before;
    std::printf(
        "stored tail %7zu bytes: window visible after %.2f s, box holds %d bytes, file %s\n",
        before.size(), seconds, shown, unchanged ? "unchanged" : "CHANGED");
    ok = ok && seconds >= 0 && unchanged;
    atLargest = seconds;
  }
  std::printf("target: 1 MB within %.0f s: %s\n", kTargetSeconds,
              atLargest >= 0 && atLargest <= kTargetSeconds ? "met" : "missed");
  return ok ? 0 : 1;
}
