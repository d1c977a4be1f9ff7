/*
 * Sums the busy blocks of every heap it can lock, and separately reads the process's commit
 * charge.
 */
#include "heap_usage.h"

#include <windows.h>
#include <psapi.h>

#include <vector>

namespace loadtest {

std::size_t BusyHeapBytes() {
  // The 16 spare slots leave room for heaps created between the two calls.
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  std::size_t busy = 0;
  for (HANDLE heap : heaps) {
    if (!HeapLock(heap)) continue;
    // A null lpData makes HeapWalk start at the first block; the lock keeps other threads from
    // changing the heap mid-walk.
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    }
    HeapUnlock(heap);
  }
  return busy;
}

std::size_t CommittedBytes() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  // The commit charge; the same figure as PrivateUsage, which Wine leaves 0.
  return counters.PagefileUsage;
}

}  // namespace loadtest
