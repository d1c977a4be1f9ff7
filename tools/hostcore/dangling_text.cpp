#include "hostcore/dangling_text.h"

#include <windows.h>

namespace zt::hostcore {
namespace {

constexpr DWORD kMostHeaps = 256;

const void* AllocationOf(const void* at) {
  MEMORY_BASIC_INFORMATION info = {};
  return VirtualQuery(at, &info, sizeof info) ? info.AllocationBase : nullptr;
}

// In the thread's stack (the reservation the caller's frame lies in), below
// that frame: the part the call used and gave up.
bool InDeadStack(uintptr_t at, const void* callerFrame) {
  const void* stack = AllocationOf(callerFrame);
  const auto* text = reinterpret_cast<const void*>(at);
  return stack && at < reinterpret_cast<uintptr_t>(callerFrame) && AllocationOf(text) == stack;
}

// Where `at` lies in a heap: in a busy block, in the heap's memory but in
// no busy block (freed: a heap lists no free blocks), or elsewhere. A heap's
// memory is the reservations of the heap itself and of its regions.
enum class HeapBlock { kNone, kBusy, kFree };

HeapBlock BlockIn(HANDLE heap, uintptr_t at, const void* reservation) {
  if (!HeapLock(heap)) return HeapBlock::kNone;
  bool inHeap = reservation == heap;
  bool busy = false;
  PROCESS_HEAP_ENTRY entry = {};
  while (!busy && HeapWalk(heap, &entry)) {
    if (entry.wFlags & PROCESS_HEAP_REGION) {
      inHeap = inHeap || reservation == entry.lpData;
      continue;
    }
    const auto data = reinterpret_cast<uintptr_t>(entry.lpData);
    busy = (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && at >= data && at < data + entry.cbData;
  }
  HeapUnlock(heap);
  if (busy) return HeapBlock::kBusy;
  return inHeap ? HeapBlock::kFree : HeapBlock::kNone;
}

bool InFreedHeap(uintptr_t at) {
  const void* reservation = AllocationOf(reinterpret_cast<const void*>(at));
  if (!reservation) return false;
  // On the stack: an allocation now could take the freed block again.
  HANDLE heaps[kMostHeaps];
  DWORD count = GetProcessHeaps(kMostHeaps, heaps);
  for (DWORD i = 0; i < count && i < kMostHeaps; ++i) {
    HeapBlock block = BlockIn(heaps[i], at, reservation);
    if (block != HeapBlock::kNone) return block == HeapBlock::kFree;
  }
  return false;
}

}  // namespace

Dangling WhereDangling(uint32_t address, const void* callerFrame) {
  const uintptr_t at = address;
  if (InDeadStack(at, callerFrame)) return Dangling::kStack;
  return InFreedHeap(at) ? Dangling::kFreedHeap : Dangling::kNo;
}

const char* DanglingWhy(Dangling where) {
  switch (where) {
    case Dangling::kStack:
      return "in its own stack frame, gone once it returned";
    case Dangling::kFreedHeap:
      return "in heap memory it freed";
    case Dangling::kNo:
      break;
  }
  return "where it lasts";
}

}  // namespace zt::hostcore
