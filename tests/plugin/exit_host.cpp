// A host that ends with the plug-in loaded, the way the test asks:
//
//   exit_host unload   fills the plug-in's slots, unloads it by FreeLibrary
//                      and prints the heap bytes it held and those it left
//   exit_host exit     fills the slots, then makes every free of the plug-in
//                      wait for ever, as it would on a heap whose lock a
//                      thread killed by the end of the process still holds,
//                      and calls ExitProcess(kExitCode)
//
// Exit code of its own: 2, setup failed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "exit_host.h"
#include "heap_usage.h"
#include "support/import_redirect.h"
#include "zt/testhost/plugin_library.h"

namespace {

using exithost::kExitCode;
using exithost::kTableBytes;

bool FillSlots(const zt::testkit::PluginLibrary& plugin, const std::string& table) {
  if (!plugin.Initialize(table.c_str(), "插件密钥")) return false;
  plugin.AppStart();
  zt::PluginMessage message;
  message.body = "正文";
  return plugin.OnPluginMessage(&message) != nullptr;
}

// A free that never returns: what the plug-in meets when it frees while the
// process ends and a killed thread held the heap's lock.
void __cdecl StuckFree(void* block) {
  if (block) Sleep(INFINITE);
}

// One load, fill and unload; the bytes the plug-in held, and those left
// after the unload.
bool LoadFillUnload(const std::string& table, std::size_t& held, long long& left) {
  const std::size_t before = loadtest::BusyHeapBytes();
  zt::testkit::PluginLibrary plugin;
  if (!plugin.Loaded() || !FillSlots(plugin, table)) return false;
  held = loadtest::BusyHeapBytes() - before;
  plugin.Unload();
  left = static_cast<long long>(loadtest::BusyHeapBytes()) - static_cast<long long>(before);
  return true;
}

int Unload() {
  const std::string table(kTableBytes, '1');
  std::size_t held = 0;
  long long left = 0;
  // The first load also brings in the system libraries the plug-in links,
  // which stay; the second shows what the plug-in itself gives back.
  if (!LoadFillUnload(table, held, left) || !LoadFillUnload(table, held, left)) return 2;
  std::printf("held %zu left %lld\n", held, left);
  return 0;
}

int Exit() {
  const std::string table(kTableBytes, '1');
  zt::testkit::PluginLibrary plugin;
  if (!plugin.Loaded() || !FillSlots(plugin, table)) return 2;
  if (zttest::RedirectImport(plugin.Module(), "free", reinterpret_cast<void*>(&StuckFree)) == 0) {
    return 2;
  }
  zttest::RedirectImport(plugin.Module(), "_aligned_free", reinterpret_cast<void*>(&StuckFree));
  ExitProcess(kExitCode);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "unload") return Unload();
  if (mode == "exit") return Exit();
  return 2;
}
