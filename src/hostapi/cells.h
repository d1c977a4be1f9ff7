// Cells: 32-bit locations of the caller's into which the host may store the
// address of a text or a block it allocated from the process heap. Each cell
// owns what it holds and releases it to the process heap, whoever put it
// there. A cell is meant for one call: a host that stores into a cell that
// already holds something takes over what was there.
//
// Blocks, as the host lays them out: a 32-bit 1 (for arrays: the number of
// dimensions, always 1), a 32-bit element count, then the elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "text/bytes.h"

namespace zt {

// `bytes` from the process heap, which the host and the plug-in both release
// into. Failure is the allocation fault, reported at `site` with `detail`.
void* ProcessHeapBlock(std::size_t bytes, int32_t site, int32_t detail);
// A block of `count` elements copied from `elements`, from the process heap.
// Failure is the allocation fault, reported at `site`.
void* NewCellBlock(const void* elements, std::size_t count, std::size_t elementSize, int32_t site);
// Releases a block or text to the process heap; null does nothing.
void FreeCellBlock(void* block);
// Element count of a block; 0 for none or a negative count.
int32_t CellBlockCount(const void* block);
const void* CellBlockElements(const void* block);

inline constexpr int32_t kSiteByteArrayBlock = 201;
inline constexpr int32_t kSiteArrayBlock = 202;

class TextCell {
 public:
  TextCell() = default;
  ~TextCell() { FreeCellBlock(text_); }
  TextCell(const TextCell&) = delete;
  TextCell& operator=(const TextCell&) = delete;

  // A copy of the text the host stored; empty when it stored none.
  std::string Text() const;
  // What the host receives.
  void* Location() { return &text_; }

 private:
  char* text_ = nullptr;
};

class ByteArrayCell {
 public:
  ByteArrayCell() = default;
  // A cell holding a block of these bytes, for the host to read.
  explicit ByteArrayCell(const Bytes& bytes);
  ~ByteArrayCell() { FreeCellBlock(block_); }
  ByteArrayCell(const ByteArrayCell&) = delete;
  ByteArrayCell& operator=(const ByteArrayCell&) = delete;

  // The bytes of the block the cell holds; empty when it holds none.
  Bytes Contents() const;
  void* Location() { return &block_; }

 private:
  void* block_ = nullptr;
};

// An array cell of int64 or of one record kind. Reading or filling the
// elements needs the complete element type.
template <typename T>
class ArrayCell {
 public:
  ArrayCell() = default;
  // A cell holding a block of these elements, for the host to read.
  explicit ArrayCell(const std::vector<T>& elements)
      : block_(NewCellBlock(elements.data(), elements.size(), sizeof(T), kSiteArrayBlock)) {
    static_assert(std::is_trivially_copyable_v<T>, "elements cross the boundary as bytes");
  }
  ~ArrayCell() { FreeCellBlock(block_); }
  ArrayCell(const ArrayCell&) = delete;
  ArrayCell& operator=(const ArrayCell&) = delete;

  int32_t Count() const { return CellBlockCount(block_); }
  std::vector<T> Elements() const {
    const T* first = static_cast<const T*>(CellBlockElements(block_));
    return std::vector<T>(first, first + Count());
  }
  void* Location() { return &block_; }

 private:
  void* block_ = nullptr;
};

using Int64ArrayCell = ArrayCell<int64_t>;

}  // namespace zt
