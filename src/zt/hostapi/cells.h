// Cells: 32-bit locations of the caller's into which the host may store the
// address of a text or a block it allocated from the process heap.
//
// A cell owns exactly what it holds, across any number of calls. The host
// reads what the cell holds during a call and may store the address of a new
// block in its place; it neither releases nor keeps the block it replaced.
// So at its next use (another call, a read, Reset, its end) a cell whose word
// the host changed releases the block it held and holds the new one.
//
// Blocks, as the host lays them out: a 32-bit 1 (for arrays: the number of
// dimensions, always 1), a 32-bit element count, then the elements. A count
// that claims more elements than the heap block can hold reads as 0.
//
// A cell is neither copied nor moved: the host may hold its address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "zt/services/bytes.h"

namespace zt {

// `bytes` from the process heap, which the host and the plug-in both release
// into. Failure is the allocation fault, reported at `site` with `detail`.
void* ProcessHeapBlock(std::size_t bytes, int32_t site, int32_t detail);
// A block of `count` elements copied from `elements`, from the process heap.
// Failure is the allocation fault, reported at `site`.
void* NewCellBlock(const void* elements, std::size_t count, std::size_t elementSize, int32_t site);
// Releases a block or text to the process heap; null does nothing.
void FreeCellBlock(void* block);
// Element count of a block: 0 for none, for a negative count and for a count
// of `elementSize` elements that the heap block is too small to hold.
int32_t CellBlockCount(const void* block, std::size_t elementSize);
const void* CellBlockElements(const void* block);

inline constexpr int32_t kSiteByteArrayBlock = 201;
inline constexpr int32_t kSiteArrayBlock = 202;

// The word the host sees and the block the cell owns. They differ only after
// the host stored a new address, until the next use settles them.
class CellWord {
 public:
  explicit CellWord(void* held = nullptr) : held_(held), word_(held) {}
  ~CellWord() { Reset(); }
  CellWord(const CellWord&) = delete;
  CellWord& operator=(const CellWord&) = delete;

  // What the host receives; the cell keeps what it holds.
  void* Location() {
    Settle();
    return &word_;
  }
  void* Held() const {
    Settle();
    return held_;
  }
  // Releases what the cell holds; the cell is empty afterwards.
  void Reset() {
    Settle();
    FreeCellBlock(held_);
    held_ = word_ = nullptr;
  }

 private:
  void Settle() const {
    if (word_ == held_) return;
    FreeCellBlock(held_);
    held_ = word_;
  }

  mutable void* held_;
  mutable void* word_;
};

class TextCell {
 public:
  TextCell() = default;

  // A copy of the text the host stored; empty when it stored none.
  std::string Text() const;
  // What the host receives.
  void* Location() { return word_.Location(); }
  void Reset() { word_.Reset(); }

 private:
  CellWord word_;
};

class ByteArrayCell {
 public:
  ByteArrayCell() = default;
  // A cell holding a block of these bytes, for the host to read.
  explicit ByteArrayCell(const Bytes& bytes);

  // The bytes of the block the cell holds; empty when it holds none.
  Bytes Contents() const;
  void* Location() { return word_.Location(); }
  void Reset() { word_.Reset(); }

 private:
  CellWord word_;
};

// An array cell of int64 or of one record kind. Counting or reading the
// elements needs the complete element type.
template <typename T>
class ArrayCell {
 public:
  ArrayCell() = default;
  // A cell holding a block of these elements, for the host to read.
  explicit ArrayCell(const std::vector<T>& elements)
      : word_(NewCellBlock(elements.data(), elements.size(), sizeof(T), kSiteArrayBlock)) {
    static_assert(std::is_trivially_copyable_v<T>, "elements cross the boundary as bytes");
  }

  int32_t Count() const { return CellBlockCount(word_.Held(), sizeof(T)); }
  std::vector<T> Elements() const {
    const T* first = static_cast<const T*>(CellBlockElements(word_.Held()));
    return std::vector<T>(first, first + Count());
  }
  void* Location() { return word_.Location(); }
  void Reset() { word_.Reset(); }

 private:
  CellWord word_;
};

using Int64ArrayCell = ArrayCell<int64_t>;

}  // namespace zt
