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

#include <cstdint>
#include <cstdio>
#include <string>

#include "exit_host.h"
#include "heap_usage.h"
#include "testhost/plugin_library.h"

namespace {

using exithost::kExitCode;
using exithost::kTableBytes;

bool FillSlots(const zthost::PluginLibrary& plugin, const std::string& table) {
  if (!plugin.Initialize(table.c_str(), "插件密钥")) return false;
  plugin.AppStart();
  zthost::Message message;
  message.body = "正文";
  return plugin.OnPluginMessage(&message) != nullptr;
}

// A free that never returns: what the plug-in meets when it frees while the
// process ends and a killed thread held the heap's lock.
void __cdecl StuckFree(void* block) {
  if (block) Sleep(INFINITE);
}

// Points the plug-in's imports of `name` from msvcrt.dll at `replacement`.
bool RedirectImport(HMODULE module, const char* name, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  bool found = false;
  for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
       desc->Name; ++desc) {
    if (lstrcmpiA(reinterpret_cast<char*>(base + desc->Name), "msvcrt.dll") != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (lstrcmpA(reinterpret_cast<char*>(byName->Name), name) != 0) continue;
      DWORD old = 0;
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
      slots->u1.Function = reinterpret_cast<uintptr_t>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
      found = true;
    }
  }
  return found;
}

// One load, fill and unload; the bytes the plug-in held, and those left
// after the unload.
bool LoadFillUnload(const std::string& table, std::size_t& held, long long& left) {
  const std::size_t before = loadtest::BusyHeapBytes();
  zthost::PluginLibrary plugin;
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
  zthost::PluginLibrary plugin;
  if (!plugin.Loaded() || !FillSlots(plugin, table)) return 2;
  if (!RedirectImport(plugin.Module(), "free", reinterpret_cast<void*>(&StuckFree))) return 2;
  RedirectImport(plugin.Module(), "_aligned_free", reinterpret_cast<void*>(&StuckFree));
  ExitProcess(kExitCode);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "unload") return Unload();
  if (mode == "exit") return Exit();
  return 2;
}
