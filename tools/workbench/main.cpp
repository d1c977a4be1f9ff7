// Loads a plug-in the way the host does, registers it and shows what it
// announces. Output is UTF-8 so a terminal shows the Chinese texts.
#include <windows.h>

#include <cstdio>
#include <string>

#include "testhost/fake_host.h"
#include "testhost/plugin_library.h"

namespace {

std::string GbkToUtf8(const std::string& gbk) {
  int wide = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring w(wide, L'\0');
  MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), w.data(), wide);
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, out.data(), n, nullptr, nullptr);
  return out;
}

void Print(const std::string& gbk) {
  std::string utf8 = GbkToUtf8(gbk) + "\n";
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

int Register(const std::string& path) {
  zthost::PluginLibrary plugin(path);
  if (!plugin.Loaded()) {
    Print("cannot load " + path + " (error " + std::to_string(plugin.LoadError()) + ")");
    return 1;
  }
  if (!plugin.HasAllExports()) {
    Print(path + " lacks the exports of a plug-in");
    return 1;
  }
  zthost::FakeHost host;
  const char* record = plugin.Initialize(host.ApiTable().c_str(), "workbench");
  Print(record ? record : "");
  for (const char* name : {"_AppStart", "_AppEnd", "_AppUnload", "_ControlPanel",
                           "_OnPluginMessage"}) {
    Print(std::string(name) + " = " +
          std::to_string(static_cast<int32_t>(reinterpret_cast<uintptr_t>(plugin.Export(name)))));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : zthost::PluginPath();
  return Register(path);
}
