// Sample arguments for every argument kind of the catalogue, and what the
// host must receive for each: the test's own account of the words a kind
// occupies, written independently of the client's conversions.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zt/hostapi/argument_kinds.h"
#include "zt/hostapi/stand_in_records.h"
#include "zt/testhost/fake_host.h"

namespace zttest {

using zt::testkit::WordOf;

using Words = std::vector<uint32_t>;

// Sample<K>: Prepare(position) picks a value that differs from every other
// position's and from the kind's default, Param() hands it to the operation,
// Check(words, at) compares the kWords words the host got from words[at] on
// ("" when right, else what differs), Untouched() tells whether the caller's
// variable or cell still holds what it held before the call.
template <typename K>
struct Sample;

template <>
struct Sample<zt::kind::Text> {
  static constexpr int kWords = 1;
  std::string value;
  void Prepare(int position) { value = "文本" + std::to_string(position); }
  zt::TextArg Param() { return value; }
  std::string Check(const Words& w, std::size_t at) const {
    if (w[at] == 0) return "a null text address";
    std::string got = zt::testkit::TextAt(w[at]);
    return got == value ? "" : "text \"" + got + "\" instead of \"" + value + "\"";
  }
  bool Untouched() const { return true; }
};

inline std::string CheckWord(uint32_t got, uint32_t expected) {
  return got == expected
             ? ""
             : "word " + std::to_string(got) + " instead of " + std::to_string(expected);
}

template <>
struct Sample<zt::kind::Int32> {
  static constexpr int kWords = 1;
  int32_t value = 0;
  void Prepare(int position) { value = static_cast<int32_t>(0x81000000u + 0x10101u * position); }
  int32_t Param() { return value; }
  std::string Check(const Words& w, std::size_t at) const {
    return CheckWord(w[at], static_cast<uint32_t>(value));
  }
  bool Untouched() const { return true; }
};

template <int32_t D>
struct Sample<zt::kind::Int32Or<D>> {
  static constexpr int kWords = 1;
  int32_t value = 0;
  void Prepare(int position) { value = D + 1000 + position; }
  std::optional<int32_t> Param() { return value; }
  std::string Check(const Words& w, std::size_t at) const {
    return CheckWord(w[at], static_cast<uint32_t>(value));
  }
  bool Untouched() const { return true; }
};

// A value inside the bounds that is not the default, so it must arrive as
// given.
template <int32_t D, int32_t Lo, int32_t Hi>
struct Sample<zt::kind::Int32Within<D, Lo, Hi>> {
  static constexpr int kWords = 1;
  int32_t value = 0;
  void Prepare(int) { value = Hi != D ? Hi : Lo; }
  int32_t Param() { return value; }
  std::string Check(const Words& w, std::size_t at) const {
    return CheckWord(w[at], static_cast<uint32_t>(value));
  }
  bool Untouched() const { return true; }
};

template <int32_t Lo>
struct Sample<zt::kind::Int32AtLeast<Lo>> {
  static constexpr int kWords = 1;
  int32_t value = 0;
  void Prepare(int position) { value = Lo + 1000 + position; }
  int32_t Param() { return value; }
  std::string Check(const Words& w, std::size_t at) const {
    return CheckWord(w[at], static_cast<uint32_t>(value));
  }
  bool Untouched() const { return true; }
};

template <>
struct Sample<zt::kind::Flag> {
  static constexpr int kWords = 1;
  bool value = false;
  void Prepare(int position) { value = position % 2 == 1; }
  bool Param() { return value; }
  std::string Check(const Words& w, std::size_t at) const {
    return CheckWord(w[at], value ? 1 : 0);
  }
  bool Untouched() const { return true; }
};

template <>
struct Sample<zt::kind::Int64> {
  static constexpr int kWords = 2;
  int64_t value = 0;
  void Prepare(int position) {
    value = static_cast<int64_t>((0x80000000ull + position) << 32 | (0x00C00000u + position));
  }
  int64_t Param() { return value; }
  std::string Check(const Words& w, std::size_t at) const {
    std::string low = CheckWord(w[at], static_cast<uint32_t>(value));
    std::string high =
        CheckWord(w[at + 1], static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
    return low.empty() && high.empty() ? "" : "int64 low " + low + ", high " + high;
  }
  bool Untouched() const { return true; }
};

template <>
struct Sample<zt::kind::Real> {
  static constexpr int kWords = 2;
  double value = 0;
  void Prepare(int position) { value = position + 0.1; }
  double Param() { return value; }
  std::string Check(const Words& w, std::size_t at) const {
    uint64_t bits = static_cast<uint64_t>(w[at]) | static_cast<uint64_t>(w[at + 1]) << 32;
    double got;
    std::memcpy(&got, &bits, sizeof got);
    return got == value ? ""
                        : "real " + std::to_string(got) + " instead of " + std::to_string(value);
  }
  bool Untouched() const { return true; }
};

// A variable of the caller's: the host gets its address and must find it
// holding what the caller put there.
template <typename T>
struct Variable {
  T value;
  Variable() { std::memset(&value, 0x5A, sizeof value); }
  bool Untouched() const {
    T fresh;
    std::memset(&fresh, 0x5A, sizeof fresh);
    return std::memcmp(&fresh, &value, sizeof value) == 0;
  }
  std::string Check(const Words& w, std::size_t at) const {
    return CheckWord(w[at], WordOf(&value));
  }
};

template <typename T>
struct Sample<zt::kind::VariableRef<T>> : Variable<T> {
  static constexpr int kWords = 1;
  void Prepare(int) {}
  T& Param() { return this->value; }
};

template <typename T>
struct Sample<zt::kind::VariableRefOpt<T>> : Variable<T> {
  static constexpr int kWords = 1;
  void Prepare(int) {}
  T* Param() { return &this->value; }
};

template <typename Cell>
struct CellSample {
  Cell cell;
  bool Untouched() {
    void* held;
    std::memcpy(&held, cell.Location(), sizeof held);
    return held == nullptr;
  }
  std::string Check(const Words& w, std::size_t at) {
    return CheckWord(w[at], WordOf(cell.Location()));
  }
};

template <typename Cell>
struct Sample<zt::kind::CellRef<Cell>> : CellSample<Cell> {
  static constexpr int kWords = 1;
  void Prepare(int) {}
  Cell& Param() { return this->cell; }
};

template <typename Cell>
struct Sample<zt::kind::CellRefOpt<Cell>> : CellSample<Cell> {
  static constexpr int kWords = 1;
  void Prepare(int) {}
  Cell* Param() { return &this->cell; }
};

// A byte payload: the host gets the data's address and the count.
template <>
struct Sample<zt::kind::Payload> {
  static constexpr int kWords = 2;
  zt::Bytes value;
  void Prepare(int position) { value = zt::Bytes(3 + position, static_cast<uint8_t>(position)); }
  const zt::Bytes& Param() { return value; }
  std::string Check(const Words& w, std::size_t at) const {
    std::string address = CheckWord(w[at], WordOf(value.data()));
    std::string count = CheckWord(w[at + 1], static_cast<uint32_t>(value.size()));
    return address.empty() && count.empty() ? "" : "bytes address " + address + ", count " + count;
  }
  bool Untouched() const { return true; }
};

inline void SampleRoutine() {}

template <>
struct Sample<zt::kind::Routine> {
  static constexpr int kWords = 1;
  void Prepare(int) {}
  zt::RoutineAddress Param() { return zt::RoutineAddress(&SampleRoutine); }
  std::string Check(const Words& w, std::size_t at) const {
    return CheckWord(w[at], WordOf(reinterpret_cast<const void*>(&SampleRoutine)));
  }
  bool Untouched() const { return true; }
};

}  // namespace zttest
