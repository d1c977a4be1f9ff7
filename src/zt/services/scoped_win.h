// Owners of the Windows resources the tree holds: a kernel handle, a loaded
// library and memory the system handed out from LocalAlloc. Each releases
// its resource once, when it is destroyed or reset; it moves, it does not
// copy. Windows only.
#pragma once

#include <windows.h>

#include <utility>

namespace zt {

// Releases through Traits: Traits::None() is the empty value, Valid(v)
// whether v is a resource, Release(v) gives it back to the system.
template <typename Traits>
class Scoped {
 public:
  using Value = typename Traits::Value;

  explicit Scoped(Value value = Traits::None()) : value_(value) {}
  ~Scoped() { Reset(); }
  Scoped(Scoped&& other) noexcept : value_(std::exchange(other.value_, Traits::None())) {}
  Scoped& operator=(Scoped&& other) noexcept {
    Reset(std::exchange(other.value_, Traits::None()));
    return *this;
  }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

  bool Valid() const { return Traits::Valid(value_); }
  Value Get() const { return value_; }
  // Releases the resource held, if any, and holds `value` instead.
  void Reset(Value value = Traits::None()) {
    const Value held = std::exchange(value_, value);
    if (Traits::Valid(held)) Traits::Release(held);
  }

 private:
  Value value_;
};

struct HandleTraits {
  using Value = HANDLE;
  static Value None() { return INVALID_HANDLE_VALUE; }
  // CreateFile fails with INVALID_HANDLE_VALUE, CreateProcess and most
  // others with null; neither is closed.
  static bool Valid(Value h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  static void Release(Value h) { CloseHandle(h); }
};

struct LibraryTraits {
  using Value = HMODULE;
  static Value None() { return nullptr; }
  static bool Valid(Value m) { return m != nullptr; }
  static void Release(Value m) { FreeLibrary(m); }
};

template <typename T>
struct LocalMemoryTraits {
  using Value = T*;
  static Value None() { return nullptr; }
  static bool Valid(Value p) { return p != nullptr; }
  static void Release(Value p) { LocalFree(p); }
};

using Handle = Scoped<HandleTraits>;
using Library = Scoped<LibraryTraits>;
// What a function that allocates its answer with LocalAlloc hands back
// (FormatMessage's buffer, CommandLineToArgvW's list).
template <typename T>
using LocalMemory = Scoped<LocalMemoryTraits<T>>;

}  // namespace zt
