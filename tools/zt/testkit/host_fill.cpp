#include "zt/testkit/host_fill.h"

#include <windows.h>

#include <cstring>

#include "hostcore/safe_memory.h"

namespace zt::testkit {
namespace {

// Longest payload copied: more than any a host API takes.
constexpr uint32_t kPayloadLimit = 64u << 20;

std::vector<uint8_t> Block(const void* elements, std::size_t count, std::size_t elementSize) {
  const int32_t header[2] = {1, static_cast<int32_t>(count)};
  std::vector<uint8_t> block(sizeof header + count * elementSize);
  std::memcpy(block.data(), header, sizeof header);
  if (count) std::memcpy(block.data() + sizeof header, elements, count * elementSize);
  return block;
}

std::vector<uint8_t> ReadBytes(uint32_t address, uint32_t count) {
  if (address == 0 || count == 0 || count > kPayloadLimit) return {};
  std::vector<uint8_t> bytes(count);
  return zt::hostcore::SafeRead(address, bytes.data(), count) ? bytes : std::vector<uint8_t>();
}

}  // namespace

HostFill TextFill(const std::string& text) {
  const char* first = text.c_str();
  return {zt::HostKind::TextCell, std::vector<uint8_t>(first, first + text.size() + 1)};
}

HostFill BytesFill(const std::vector<uint8_t>& bytes) {
  return {zt::HostKind::BytesCell, Block(bytes.data(), bytes.size(), 1)};
}

HostFill Int64sFill(const std::vector<int64_t>& elements) {
  return {zt::HostKind::ArrayCell, Block(elements.data(), elements.size(), sizeof(int64_t))};
}

HostFill RecordsFill(const std::vector<uint8_t>& records, std::size_t recordSize) {
  std::size_t count = recordSize ? records.size() / recordSize : 0;
  return {zt::HostKind::ArrayCell, Block(records.data(), count, recordSize)};
}

HostFill RecordFill(const std::vector<uint8_t>& bytes) {
  return {zt::HostKind::RecordAddress, bytes};
}

HostFill NumberFill(zt::HostKind kind, int64_t value) {
  std::size_t size = kind == zt::HostKind::Int32Address ? 4 : 8;
  std::vector<uint8_t> bytes(size);
  std::memcpy(bytes.data(), &value, size);  // little-endian: the low word first
  return {kind, bytes};
}

void Store(const HostFill& fill, uint32_t address) {
  auto* at = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
  if (!at) return;
  switch (fill.kind) {
    case zt::HostKind::TextCell:
    case zt::HostKind::BytesCell:
    case zt::HostKind::ArrayCell: {
      void* block = HeapAlloc(GetProcessHeap(), 0, fill.contents.size());
      std::memcpy(block, fill.contents.data(), fill.contents.size());
      uint32_t word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block));
      std::memcpy(at, &word, sizeof word);
      break;
    }
    default:
      std::memcpy(at, fill.contents.data(), fill.contents.size());
      break;
  }
}

std::vector<uint8_t> PayloadAt(zt::HostKind kind, const uint32_t* words) {
  if (kind == zt::HostKind::Bytes) return ReadBytes(words[0], words[1]);
  if (kind != zt::HostKind::BytesCell || words[0] == 0) return {};
  uint32_t block = 0;
  int32_t header[2] = {};
  if (!zt::hostcore::SafeRead(words[0], &block, sizeof block) || block == 0 ||
      !zt::hostcore::SafeRead(block, header, sizeof header) || header[1] <= 0) {
    return {};
  }
  return ReadBytes(block + sizeof header, static_cast<uint32_t>(header[1]));
}

}  // namespace zt::testkit
