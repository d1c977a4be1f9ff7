// The argument kinds of the catalogue as C++ types: for each, the type the
// caller passes (Param), what an optional argument left out stands for
// (Omitted) and what the host receives (Host: one or two 32-bit words).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "zt/hostapi/cells.h"
#include "zt/hostapi/records.h"
#include "zt/hostapi/text_arg.h"
#include "zt/services/bytes.h"

namespace zt {

// Bytes as the host receives them in two words: the address of the first
// byte (0 for none) and the count.
struct HostBytes {
  const uint8_t* data;
  int32_t count;
};

// A routine of the caller's, handed to the host as its address.
class RoutineAddress {
 public:
  RoutineAddress() = default;
  template <typename F, typename = std::enable_if_t<std::is_function_v<std::remove_pointer_t<F>>>>
  RoutineAddress(F routine)
      : address_(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(routine))) {}

  uint32_t Address() const { return address_; }

 private:
  uint32_t address_ = 0;
};

namespace kind {

struct Text {
  using Param = TextArg;
  static TextArg Omitted() { return {}; }
  static const char* Host(TextArg t) { return t.CStr(); }
};

struct Int32 {
  using Param = int32_t;
  static int32_t Omitted() { return 0; }
  static int32_t Host(int32_t v) { return v; }
};

// Left out is not the same as 0 here, hence the optional.
template <int32_t Default>
struct Int32Or {
  using Param = std::optional<int32_t>;
  static Param Omitted() { return std::nullopt; }
  static int32_t Host(Param v) { return v.value_or(Default); }
};

template <int32_t Default, int32_t Low, int32_t High>
struct Int32Within {
  using Param = int32_t;
  static int32_t Omitted() { return Default; }
  static int32_t Host(int32_t v) { return v < Low || v > High ? Default : v; }
};

template <int32_t Low>
struct Int32AtLeast {
  using Param = int32_t;
  static int32_t Host(int32_t v) { return v < Low ? Low : v; }
};

struct Flag {
  using Param = bool;
  static bool Omitted() { return false; }
  static int32_t Host(bool v) { return v ? 1 : 0; }
};

struct Int64 {
  using Param = int64_t;
  static int64_t Omitted() { return 0; }
  static int64_t Host(int64_t v) { return v; }
};

struct Real {
  using Param = double;
  static double Omitted() { return 0; }
  static double Host(double v) { return v; }
};

template <typename T>
struct VariableRef {
  using Param = T&;
  static T* Host(T& v) { return &v; }
};

template <typename T>
struct VariableRefOpt {
  using Param = T*;
  static T* Omitted() { return nullptr; }
  static T* Host(T* v) { return v; }
};

using Int64Ref = VariableRef<int64_t>;
using Int64RefOpt = VariableRefOpt<int64_t>;
using Int32Ref = VariableRef<int32_t>;
using Int32RefOpt = VariableRefOpt<int32_t>;

template <typename R>
using RecordRef = VariableRef<R>;
template <typename R>
using RecordRefOpt = VariableRefOpt<R>;

template <typename Cell>
struct CellRef {
  using Param = Cell&;
  static void* Host(Cell& c) { return c.Location(); }
};

template <typename Cell>
struct CellRefOpt {
  using Param = Cell*;
  static Cell* Omitted() { return nullptr; }
  static void* Host(Cell* c) { return c ? c->Location() : nullptr; }
};

using TextCellRef = CellRef<TextCell>;
using TextCellRefOpt = CellRefOpt<TextCell>;
using ByteArrayCellRef = CellRef<ByteArrayCell>;
template <typename T>
using ArrayCellRef = CellRef<ArrayCell<T>>;
template <typename T>
using ArrayCellRefOpt = CellRefOpt<ArrayCell<T>>;

struct Payload {
  using Param = const Bytes&;
  static HostBytes Host(const Bytes& b) {
    return {b.empty() ? nullptr : b.data(), static_cast<int32_t>(b.size())};
  }
};

struct Routine {
  using Param = RoutineAddress;
  static RoutineAddress Omitted() { return {}; }
  static uint32_t Host(RoutineAddress r) { return r.Address(); }
};

}  // namespace kind
}  // namespace zt
