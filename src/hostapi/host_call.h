// One call of a host function: a standard call with the plug-in key first,
// then the argument words, each parameter pushed as exactly the words it
// occupies; the host function removes them itself.
#pragma once

#include <cstdint>
#include <type_traits>

namespace zt {

template <typename Result, typename... Words>
typename Result::Value CallHostFunction(uint32_t address, const char* key, Words... words) {
  static_assert(((std::is_trivially_copyable_v<Words> &&
                  (sizeof(Words) == 4 || sizeof(Words) == 8)) && ...),
                "every argument is one or two whole 32-bit words");
  using Function = typename Result::Host(__stdcall*)(const char*, Words...);
  auto function = reinterpret_cast<Function>(static_cast<uintptr_t>(address));
  if constexpr (std::is_void_v<typename Result::Value>) {
    function(key, words...);
  } else {
    return Result::Take(function(key, words...));
  }
}

}  // namespace zt
