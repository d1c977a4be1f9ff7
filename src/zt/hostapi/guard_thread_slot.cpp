// The per-thread slot in which the guarded host call (guarded_host_call.S)
// keeps its chain of frames. A TLS slot of our own, allocated on first use:
// the TEB's arbitrary-user pointer (fs:[0x14]) would be shorter to reach,
// but it belongs to whoever runs in the thread (the loader uses it while it
// maps a DLL, debuggers and other libraries read it), and the host process
// is not ours. The routine finds the slot's cell through fs: with two
// words of this file, since after a faulty call it has no register left
// to trust.
#include <windows.h>

#include <cstdint>

namespace {

// Offsets in the 32-bit TEB.
constexpr uint32_t kTebSelf = 0x18;
constexpr uint32_t kTlsSlots = 0xE10;
constexpr uint32_t kTlsExpansionSlots = 0xF94;
constexpr DWORD kDirectSlots = 64;

SRWLOCK lock = SRWLOCK_INIT;
DWORD slotIndex = TLS_OUT_OF_INDEXES;
bool released = false;

}  // namespace

extern "C" {

// The cell is at fs:[ZtGuardSlotBase] + ZtGuardSlotOffset; base 0: none yet.
// Volatile: the offset must be stored before the base that publishes it.
volatile uint32_t ZtGuardSlotBase = 0;
volatile uint32_t ZtGuardSlotOffset = 0;

// Makes the slot reachable from this thread: allocates it on first use and,
// for a slot beyond the first 64, has the system give the thread its
// expansion array (it does on the thread's first TlsSetValue of such a
// slot). 0 when there is no slot: the routine then calls unguarded.
int ZtGuardPrepareThread() {
  AcquireSRWLockExclusive(&lock);
  if (slotIndex == TLS_OUT_OF_INDEXES && !released) {
    slotIndex = TlsAlloc();
    if (slotIndex != TLS_OUT_OF_INDEXES) {
      bool direct = slotIndex < kDirectSlots;
      ZtGuardSlotOffset = direct ? kTlsSlots + 4 * slotIndex : 4 * (slotIndex - kDirectSlots);
      ZtGuardSlotBase = direct ? kTebSelf : kTlsExpansionSlots;
    }
  }
  DWORD index = slotIndex;
  ReleaseSRWLockExclusive(&lock);
  if (index == TLS_OUT_OF_INDEXES) return 0;
  return index < kDirectSlots || TlsSetValue(index, TlsGetValue(index)) ? 1 : 0;
}

}  // extern "C"

namespace {

// Gives the slot back when the library is unloaded; a host call made later
// still (by another static object's destructor) goes unguarded.
struct SlotRelease {
  ~SlotRelease() {
    AcquireSRWLockExclusive(&lock);
    ZtGuardSlotBase = 0;
    if (slotIndex != TLS_OUT_OF_INDEXES) TlsFree(slotIndex);
    slotIndex = TLS_OUT_OF_INDEXES;
    released = true;
    ReleaseSRWLockExclusive(&lock);
  }
} slotRelease;

}  // namespace
