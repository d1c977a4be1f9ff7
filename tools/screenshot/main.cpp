// Opens the settings window as the host would, with a sample tail, and holds
// it open for a screenshot: writes the window's screen rectangle to
// <folder>\ready, waits for <folder>\done, then closes the window.
#include <windows.h>

#include <fstream>
#include <string>
#include <thread>

#include "zt/testhost/enabled_plugin.h"

namespace {

bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

HWND WaitForWindow() {
  for (int i = 0; i < 3000; ++i) {
    if (HWND window = FindWindowA(nullptr, ZT_PLUGIN_NAME)) return window;
    Sleep(10);
  }
  return nullptr;
}

void ReportRectangle(HWND window, const std::string& folder) {
  RECT r;
  GetWindowRect(window, &r);
  {
    std::ofstream out(folder + "\\ready.tmp");
    out << r.left << " " << r.top << " " << (r.right - r.left) << " " << (r.bottom - r.top) << "\n";
  }
  // Renamed once complete, so the watcher never reads half a line.
  MoveFileA((folder + "\\ready.tmp").c_str(), (folder + "\\ready").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  const std::string data = folder + "\\data";
  CreateDirectoryA(data.c_str(), nullptr);
  WritePrivateProfileStringA("配置", "内容", "发送自 " ZT_PLUGIN_NAME "\\n祝您生活愉快",
                             (data + "\\尾巴内容.ini").c_str());

  const zt::testkit::EnabledPlugin enabled(data, "screenshot");
  const zt::testkit::PluginLibrary& plugin = enabled.Plugin();
  if (!plugin.Loaded()) return 1;

  std::thread panel([&plugin] { plugin.ControlPanel(); });
  HWND window = WaitForWindow();
  if (window) {
    Sleep(500);  // let the window paint before it is photographed
    ReportRectangle(window, folder);
    for (int i = 0; i < 6000 && !Exists(folder + "\\done"); ++i) Sleep(10);
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  panel.join();
  return window ? 0 : 1;
}
