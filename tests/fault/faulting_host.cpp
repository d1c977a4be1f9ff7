// A host that makes the plug-in fail an allocation for real: it takes away
// every free block of address space as large as the API table text it then
// hands to 初始化, so the plug-in's copy of that text cannot be allocated.
//
//   faulting_host before   the fault comes before any 初始化 has run
//   faulting_host after    初始化 runs once normally first
//
// Exit codes of its own: 2 setup failed, 4 the plug-in returned (no fault).
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "testhost/plugin_library.h"

namespace {

constexpr std::size_t kTableBytes = 96u << 20;
constexpr std::size_t kBlockBytes = 16u << 20;

// Reserves every 16 MB block left, then gives a few back, spread out, so the
// plug-in can still show its box; no free run of kTableBytes remains.
void LeaveNoBlockAsLargeAsTheTable() {
  std::vector<void*> reserved;
  while (void* p = VirtualAlloc(nullptr, kBlockBytes, MEM_RESERVE, PAGE_NOACCESS)) {
    reserved.push_back(p);
  }
  for (std::size_t i = 0; i < reserved.size() && i < 32; i += 4) {
    VirtualFree(reserved[i], 0, MEM_RELEASE);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool registerFirst = argc > 1 && std::string(argv[1]) == "after";
  zthost::PluginLibrary plugin;
  if (!plugin.Loaded()) return 2;
  if (registerFirst && !plugin.Initialize(nullptr, nullptr)) return 2;

  std::string table(kTableBytes, '1');
  LeaveNoBlockAsLargeAsTheTable();
  plugin.Initialize(table.c_str(), "key");
  return 4;
}
