#include "zt/hostapi/cells.h"

#include <windows.h>

#include <cstring>
#include <limits>

#include "zt/runtime/fatal_fault.h"
#include "zt/text/text.h"

namespace zt {
namespace {

struct BlockHeader {
  int32_t one;  // 1: a byte array, or an array of one dimension
  int32_t count;
};

// The bytes of a block of `count` elements, or 0 when that many cannot be
// counted in the header or sized without wrapping.
std::size_t BlockBytes(std::size_t count, std::size_t elementSize) {
  constexpr std::size_t kMaxCount = std::numeric_limits<int32_t>::max();
  const std::size_t room = std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader);
  if (count > kMaxCount || (elementSize && count > room / elementSize)) return 0;
  return sizeof(BlockHeader) + count * elementSize;
}

// The bytes of a block of the process heap; 0 when the heap cannot tell.
std::size_t HeapBlockSize(const void* block) {
  const SIZE_T size = HeapSize(GetProcessHeap(), 0, block);
  return size == static_cast<SIZE_T>(-1) ? 0 : size;
}

}  // namespace

void* ProcessHeapBlock(std::size_t bytes, int32_t site, int32_t detail) {
  void* block = HeapAlloc(GetProcessHeap(), 0, bytes);
  if (!block) RaiseAllocationFault(bytes, site, detail);
  return block;
}

void* NewCellBlock(const void* elements, std::size_t count, std::size_t elementSize, int32_t site) {
  const std::size_t bytes = BlockBytes(count, elementSize);
  if (bytes == 0) RaiseAllocationFault(std::numeric_limits<std::size_t>::max(), site, -1);
  void* block = ProcessHeapBlock(bytes, site, static_cast<int32_t>(count));
  BlockHeader header{1, static_cast<int32_t>(count)};
  std::memcpy(block, &header, sizeof header);
  if (count) std::memcpy(static_cast<char*>(block) + sizeof header, elements, count * elementSize);
  return block;
}

void FreeCellBlock(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}

int32_t CellBlockCount(const void* block, std::size_t elementSize) {
  if (!block) return 0;
  // The host's blocks come from the process heap, so its size bounds what
  // one can hold, whatever its header claims.
  const std::size_t size = HeapBlockSize(block);
  if (size < sizeof(BlockHeader)) return 0;
  BlockHeader header;
  std::memcpy(&header, block, sizeof header);
  if (header.count <= 0) return 0;
  const std::size_t needed = BlockBytes(static_cast<std::size_t>(header.count), elementSize);
  return needed != 0 && needed <= size ? header.count : 0;
}

const void* CellBlockElements(const void* block) {
  return block ? static_cast<const char*>(block) + sizeof(BlockHeader) : nullptr;
}

std::string TextCell::Text() const {
  const auto* text = static_cast<const char*>(word_.Held());
  if (!text) return {};
  // A text without its zero ends where its heap block ends.
  return std::string(text, strnlen(text, HeapBlockSize(text)));
}

ByteArrayCell::ByteArrayCell(const Bytes& bytes)
    : word_(NewCellBlock(bytes.data(), bytes.size(), 1, kSiteByteArrayBlock)) {}

Bytes ByteArrayCell::Contents() const {
  const void* block = word_.Held();
  const auto* first = static_cast<const uint8_t*>(CellBlockElements(block));
  return Bytes(first, first + CellBlockCount(block, 1));
}

}  // namespace zt
