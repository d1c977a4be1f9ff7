// The per-thread slots of the guarded host call (guarded_host_call.S): the
// head of the thread's chain of frames, and the record of the calls made
// within the thread's outermost one. TLS slots of our own, allocated on
// first use: the TEB's arbitrary-user pointer (fs:[0x14]) would be shorter
// to reach, but it belongs to whoever runs in the thread (the loader uses
// it while it maps a DLL, debuggers and other libraries read it), and the
// host process is not ours. The routine finds each slot's cell through fs:
// with two words of this file, since after a faulty call it has no
// register left to trust.
#include <windows.h>

#include <cstdint>

extern "C" {

// The record's depth, which the routine's return points are made for.
extern const uint32_t ZtGuardChainDepth;

// A slot's cell is at fs:[base] + offset; base 0: none yet. Volatile: the
// offset must be stored before the base that publishes it.
volatile uint32_t ZtGuardSlotBase = 0;
volatile uint32_t ZtGuardSlotOffset = 0;
volatile uint32_t ZtGuardChainBase = 0;
volatile uint32_t ZtGuardChainOffset = 0;

}  // extern "C"

namespace {

// Offsets in the 32-bit TEB.
constexpr uint32_t kTebSelf = 0x18;
constexpr uint32_t kTlsSlots = 0xE10;
constexpr uint32_t kTlsExpansionSlots = 0xF94;
constexpr DWORD kDirectSlots = 64;

SRWLOCK lock = SRWLOCK_INIT;
DWORD headIndex = TLS_OUT_OF_INDEXES;
DWORD chainIndex = TLS_OUT_OF_INDEXES;
DWORD ownerIndex = FLS_OUT_OF_INDEXES;
bool released = false;

// A thread's record: chain[0] the depth recorded, chain[k] the frame of the
// call at depth k. What a thread whose record was released as it ended
// finds: nothing recorded, and no record made again, so that its calls
// within calls go unguarded rather than leave a record no one releases.
const uint32_t kSpentChain[1] = {0};

void Publish(DWORD index, volatile uint32_t& base, volatile uint32_t& offset) {
  bool direct = index < kDirectSlots;
  offset = direct ? kTlsSlots + 4 * index : 4 * (index - kDirectSlots);
  base = direct ? kTebSelf : kTlsExpansionSlots;
}

// A fiber-local slot of the same lifetime owns the records: the system
// hands each back as its thread ends, and all of them when the slot is
// freed at unload.
void NTAPI ReleaseChain(void* chain) {
  if (TlsGetValue(chainIndex) == chain) TlsSetValue(chainIndex, const_cast<uint32_t*>(kSpentChain));
  HeapFree(GetProcessHeap(), 0, chain);
}

// Both slots, or the head's alone when the record cannot be had; the
// record's before the head's, so that a thread that finds the head's slot
// finds the record's too.
void AllocateSlots() {
  DWORD head = TlsAlloc();
  if (head == TLS_OUT_OF_INDEXES) return;
  chainIndex = TlsAlloc();
  if (chainIndex != TLS_OUT_OF_INDEXES) {
    ownerIndex = FlsAlloc(&ReleaseChain);
    if (ownerIndex == FLS_OUT_OF_INDEXES) {
      TlsFree(chainIndex);
      chainIndex = TLS_OUT_OF_INDEXES;
    } else {
      Publish(chainIndex, ZtGuardChainBase, ZtGuardChainOffset);
    }
  }
  headIndex = head;
  Publish(headIndex, ZtGuardSlotBase, ZtGuardSlotOffset);
}

// This thread's record, made on its first call within a call; null when
// there is none to be had.
uint32_t* ThreadChain(DWORD chainSlot, DWORD owner) {
  if (chainSlot == TLS_OUT_OF_INDEXES) return nullptr;
  auto* chain = static_cast<uint32_t*>(TlsGetValue(chainSlot));
  if (chain == kSpentChain) return nullptr;
  if (chain != nullptr) return chain;
  // Owned before it is reachable, and taken again should reaching it have
  // failed before.
  chain = static_cast<uint32_t*>(FlsGetValue(owner));
  if (chain == nullptr) {
    chain = static_cast<uint32_t*>(
        HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 4 * (ZtGuardChainDepth + 1)));
    if (chain == nullptr) return nullptr;
    if (!FlsSetValue(owner, chain)) {
      HeapFree(GetProcessHeap(), 0, chain);
      return nullptr;
    }
  }
  return TlsSetValue(chainSlot, chain) ? chain : nullptr;
}

}  // namespace

extern "C" {

// Makes the head's slot reachable from this thread: allocates the slots on
// first use and, for a slot beyond the first 64, has the system give the
// thread its expansion array (it does on the thread's first TlsSetValue of
// such a slot). 0 when there is no slot: the routine then calls unguarded.
int ZtGuardPrepareThread() {
  AcquireSRWLockExclusive(&lock);
  if (headIndex == TLS_OUT_OF_INDEXES && !released) AllocateSlots();
  DWORD index = headIndex;
  ReleaseSRWLockExclusive(&lock);
  if (index == TLS_OUT_OF_INDEXES) return 0;
  return index < kDirectSlots || TlsSetValue(index, TlsGetValue(index)) ? 1 : 0;
}

// A call whose frame is `frame` finds `linked` as the head: it is made within the
// call of that frame, or the head was left by a jump. Records the frame,
// sets its previous (*frame) and links it; returns its depth: 1 for the
// thread's outermost call after all, 0 when it cannot be recorded (no
// record, or one full), and the call is to go unguarded and unlinked.
// Addresses only are compared: no frame but the caller's own is read.
int ZtGuardEnter(uint32_t* frame, uint32_t linked) {
  const uint32_t at = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame));
  AcquireSRWLockShared(&lock);
  const DWORD head = headIndex, chainSlot = chainIndex, owner = ownerIndex;
  ReleaseSRWLockShared(&lock);
  uint32_t* chain = ThreadChain(chainSlot, owner);
  if (chain == nullptr) return 0;
  uint32_t& depth = chain[0];
  // A call in progress lies above every call made within it: a recorded
  // frame at or below this one was left by a jump.
  while (depth > 0 && chain[depth] <= at) --depth;
  uint32_t previous = 0;
  if (linked <= at) {
    previous = depth > 0 ? chain[depth] : 0;
  } else if (depth > 0 && chain[depth] == linked) {
    previous = linked;
  } else {
    // Frames within calls are all recorded: this head is the thread's
    // outermost call, recorded now that a call is made within it.
    chain[1] = linked;
    depth = 1;
    previous = linked;
  }
  int result = 1;
  if (previous != 0) {
    if (depth == ZtGuardChainDepth) return 0;
    chain[++depth] = at;
    result = static_cast<int>(depth);
  }
  *frame = previous;
  TlsSetValue(head, frame);
  return result;
}

}  // extern "C"

namespace {

// Gives the slots back when the library is unloaded, and with them every
// thread's record; a host call made later still (by another static
// object's destructor) goes unguarded.
struct SlotRelease {
  ~SlotRelease() {
    AcquireSRWLockExclusive(&lock);
    ZtGuardSlotBase = 0;
    ZtGuardChainBase = 0;
    if (chainIndex != TLS_OUT_OF_INDEXES) {
      FlsFree(ownerIndex);
      TlsFree(chainIndex);
    }
    if (headIndex != TLS_OUT_OF_INDEXES) TlsFree(headIndex);
    headIndex = chainIndex = TLS_OUT_OF_INDEXES;
    released = true;
    ReleaseSRWLockExclusive(&lock);
  }
} slotRelease;

}  // namespace
