// One call of a host function: a standard call with the plug-in key first,
// then the argument words, each parameter pushed as exactly the words it
// occupies; the host function removes them itself.
//
// Every call is guarded (ZtGuardedHostCallN, guarded_host_call.S): a host
// function that removes other words than were pushed, or changes a register
// it must preserve, leaves the caller's stack and registers as they were,
// and the call fails: the result is the kind's empty one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zt {

// What the guard saw of a call; filled only when it was faulty, so only
// `faulty` starts set.
struct HostCallCheck {
  uint32_t faulty = 0;
  int32_t removedBytes;       // what the host function took off the stack
  uint32_t changedRegisters;  // bits: 1 ebx, 2 esi, 4 edi, 8 ebp
};

}  // namespace zt

// The guarded call's entries, one per count of argument words after the
// key (guarded_host_call.S); the check is written only for a faulty call.
extern "C" {
uint64_t __fastcall ZtGuardedHostCall0(uint32_t address, const char* key, zt::HostCallCheck* check);
uint64_t __fastcall ZtGuardedHostCall1(uint32_t address, const char* key, zt::HostCallCheck* check,
                                       uint32_t);
uint64_t __fastcall ZtGuardedHostCall2(uint32_t address, const char* key, zt::HostCallCheck* check,
                                       uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall3(uint32_t address, const char* key, zt::HostCallCheck* check,
                                       uint32_t, uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall4(uint32_t address, const char* key, zt::HostCallCheck* check,
                                       uint32_t, uint32_t, uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall5(uint32_t address, const char* key, zt::HostCallCheck* check,
                                       uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall6(uint32_t address, const char* key, zt::HostCallCheck* check,
                                       uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall7(uint32_t address, const char* key, zt::HostCallCheck* check,
                                       uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                       uint32_t);
uint64_t __fastcall ZtGuardedHostCall8(uint32_t address, const char* key, zt::HostCallCheck* check,
                                       uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                       uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall9(uint32_t address, const char* key, zt::HostCallCheck* check,
                                       uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                       uint32_t, uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall10(uint32_t address, const char* key, zt::HostCallCheck* check,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t, uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall11(uint32_t address, const char* key, zt::HostCallCheck* check,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall12(uint32_t address, const char* key, zt::HostCallCheck* check,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall13(uint32_t address, const char* key, zt::HostCallCheck* check,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t);
uint64_t __fastcall ZtGuardedHostCall14(uint32_t address, const char* key, zt::HostCallCheck* check,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall15(uint32_t address, const char* key, zt::HostCallCheck* check,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t, uint32_t);
uint64_t __fastcall ZtGuardedHostCall16(uint32_t address, const char* key, zt::HostCallCheck* check,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        uint32_t, uint32_t, uint32_t, uint32_t);
}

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

// The entries by their count of words.
inline constexpr auto kGuardedHostCalls = std::make_tuple(
    &ZtGuardedHostCall0, &ZtGuardedHostCall1, &ZtGuardedHostCall2, &ZtGuardedHostCall3,
    &ZtGuardedHostCall4, &ZtGuardedHostCall5, &ZtGuardedHostCall6, &ZtGuardedHostCall7,
    &ZtGuardedHostCall8, &ZtGuardedHostCall9, &ZtGuardedHostCall10, &ZtGuardedHostCall11,
    &ZtGuardedHostCall12, &ZtGuardedHostCall13, &ZtGuardedHostCall14, &ZtGuardedHostCall15,
    &ZtGuardedHostCall16);
inline constexpr uint32_t kMaxArgumentWords = std::tuple_size_v<decltype(kGuardedHostCalls)> - 1;

template <std::size_t... I>
uint64_t GuardedHostCall(uint32_t address, const char* key, HostCallCheck& check,
                         const std::array<uint32_t, sizeof...(I)>& words,
                         std::index_sequence<I...>) {
  return std::get<sizeof...(I)>(kGuardedHostCalls)(address, key, &check, words[I]...);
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
  static_assert(count <= kMaxArgumentWords, "the guard has an entry for at most 16 words");
  std::array<uint32_t, count> packed;
  uint32_t* at = packed.data();
  ((std::memcpy(at, &words, sizeof(Words)), at += sizeof(Words) / 4), ...);
  (void)at;
  uint64_t value = GuardedHostCall(address, key, check, packed, std::make_index_sequence<count>());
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
