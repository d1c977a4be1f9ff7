// One call of a host function: a standard call with the plug-in key first,
// then the argument words, each parameter pushed as exactly the words it
// occupies; the host function removes them itself.
//
// Every call is guarded (ZtGuardedHostCall, guarded_host_call.S): a host
// function that removes other words than were pushed, or changes a register
// it must preserve, leaves the caller's stack and registers as they were,
// and the call fails: the result is the kind's empty one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zt {

// What the guard saw of a call; filled only when it was faulty, so only
// `faulty` starts set.
struct HostCallCheck {
  uint32_t faulty = 0;
  int32_t removedBytes;       // what the host function took off the stack
  uint32_t changedRegisters;  // bits: 1 ebx, 2 esi, 4 edi, 8 ebp
};

// The argument words after the key, as the guard reads them, and where it
// tells a faulty call.
template <uint32_t Count>
struct HostCallBlock {
  HostCallCheck* check;
  uint32_t count;
  uint32_t words[Count > 0 ? Count : 1];
};

}  // namespace zt

extern "C" uint64_t __fastcall ZtGuardedHostCall(uint32_t address, const char* key, void* block);

namespace zt {

// The words a call passes after the key.
template <typename... Words>
inline constexpr uint32_t kArgumentWords = (0 + ... + static_cast<uint32_t>(sizeof(Words) / 4));

template <typename Host>
Host FromEdxEax(uint64_t value) {
  if constexpr (std::is_pointer_v<Host>) {
    return reinterpret_cast<Host>(static_cast<uintptr_t>(static_cast<uint32_t>(value)));
  } else {
    return static_cast<Host>(value);
  }
}

// The call, with what the guard saw in `check`; the empty result when it
// was faulty (what the host stored through an address stays).
template <typename Result, typename... Words>
typename Result::Value CallHostFunctionChecked(uint32_t address, const char* key,
                                               HostCallCheck& check, Words... words) {
  static_assert(
      ((std::is_trivially_copyable_v<Words> && (sizeof(Words) == 4 || sizeof(Words) == 8)) && ...),
      "every argument is one or two whole 32-bit words");
  constexpr uint32_t count = kArgumentWords<Words...>;
  HostCallBlock<count> block;
  static_assert(
      offsetof(HostCallBlock<count>, count) == 4 && offsetof(HostCallBlock<count>, words) == 8,
      "the guard reads the block at these offsets");
  block.check = &check;
  block.count = count;
  uint32_t* at = block.words;
  ((std::memcpy(at, &words, sizeof(Words)), at += sizeof(Words) / 4), ...);
  (void)at;
  uint64_t value = ZtGuardedHostCall(address, key, &block);
  if constexpr (std::is_void_v<typename Result::Value>) {
    return;
  } else {
    if (check.faulty) return Result::Empty();
    return Result::Take(FromEdxEax<typename Result::Host>(value));
  }
}

template <typename Result, typename... Words>
typename Result::Value CallHostFunction(uint32_t address, const char* key, Words... words) {
  HostCallCheck check;
  return CallHostFunctionChecked<Result>(address, key, check, words...);
}

}  // namespace zt
