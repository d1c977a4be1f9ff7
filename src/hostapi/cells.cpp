#include "hostapi/cells.h"

#include <windows.h>

#include <cstring>

#include "base/fatal_fault.h"
#include "text/text.h"

namespace zt {
namespace {

struct BlockHeader {
  int32_t one;  // 1: a byte array, or an array of one dimension
  int32_t count;
};

}  // namespace

void* ProcessHeapBlock(std::size_t bytes, int32_t site, int32_t detail) {
  void* block = HeapAlloc(GetProcessHeap(), 0, bytes);
  if (!block) RaiseAllocationFault(bytes, site, detail);
  return block;
}

void* NewCellBlock(const void* elements, std::size_t count, std::size_t elementSize, int32_t site) {
  std::size_t bytes = sizeof(BlockHeader) + count * elementSize;
  void* block = ProcessHeapBlock(bytes, site, static_cast<int32_t>(count));
  BlockHeader header{1, static_cast<int32_t>(count)};
  std::memcpy(block, &header, sizeof header);
  if (count) std::memcpy(static_cast<char*>(block) + sizeof header, elements, count * elementSize);
  return block;
}

void FreeCellBlock(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}

int32_t CellBlockCount(const void* block) {
  if (!block) return 0;
  BlockHeader header;
  std::memcpy(&header, block, sizeof header);
  return header.count > 0 ? header.count : 0;
}

const void* CellBlockElements(const void* block) {
  return block ? static_cast<const char*>(block) + sizeof(BlockHeader) : nullptr;
}

std::string TextCell::Text() const { return text::FromC(text_); }

ByteArrayCell::ByteArrayCell(const Bytes& bytes)
    : block_(NewCellBlock(bytes.data(), bytes.size(), 1, kSiteByteArrayBlock)) {}

Bytes ByteArrayCell::Contents() const {
  const auto* first = static_cast<const uint8_t*>(CellBlockElements(block_));
  return Bytes(first, first + CellBlockCount(block_));
}

}  // namespace zt
