// A host that makes the plug-in fail an allocation for real: it takes away
// every free block of address space as large as the API table text it then
// hands to 初始化, so the plug-in's copy of that text cannot be allocated.
//
//   faulting_host before     the fault comes before any 初始化 has run
//   faulting_host after      初始化 runs once normally first
//   faulting_host exhausted  初始化 runs once normally, then every allocation
//                            of the plug-in fails: its imports of the C
//                            runtime's allocators answer null from then on
//
// Exit codes of its own: 2 setup failed, 4 the plug-in returned (no fault).
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/import_redirect.h"
#include "zt/testhost/plugin_library.h"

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

void* __cdecl NoMemory(std::size_t) { return nullptr; }
void* __cdecl NoMemoryForElements(std::size_t, std::size_t) { return nullptr; }
void* __cdecl NoMemoryToGrow(void*, std::size_t) { return nullptr; }
void* __cdecl NoAlignedMemory(std::size_t, std::size_t) { return nullptr; }

struct Replacement {
  const char* name;
  void* routine;
};
const Replacement kNoMemory[] = {
    {"malloc", reinterpret_cast<void*>(&NoMemory)},
    {"calloc", reinterpret_cast<void*>(&NoMemoryForElements)},
    {"realloc", reinterpret_cast<void*>(&NoMemoryToGrow)},
    {"_aligned_malloc", reinterpret_cast<void*>(&NoAlignedMemory)},
};

// Points the module's imports of msvcrt's allocators at routines that
// answer null; the number of imports replaced.
int FailAllocationsOf(HMODULE module) {
  int replaced = 0;
  for (const Replacement& r : kNoMemory) {
    replaced += zttest::RedirectImport(module, r.name, r.routine);
  }
  return replaced;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  zt::testkit::PluginLibrary plugin;
  if (!plugin.Loaded()) return 2;
  if (mode != "before" && !plugin.Initialize(nullptr, nullptr)) return 2;
  if (mode == "exhausted") {
    if (FailAllocationsOf(plugin.Module()) != 4) return 2;
    plugin.Initialize("{}", "key");
    return 4;
  }

  std::string table(kTableBytes, '1');
  LeaveNoBlockAsLargeAsTheTable();
  plugin.Initialize(table.c_str(), "key");
  return 4;
}
