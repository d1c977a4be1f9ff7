#include "zt/services/bytes.h"

#include <algorithm>
#include <cstring>

namespace zt {

Bytes BlankBytes(int n) { return n > 0 ? Bytes(static_cast<std::size_t>(n), 0) : Bytes(); }

Bytes BytesLeft(const Bytes& b, int n) {
  if (n <= 0) return {};
  return Bytes(b.begin(), b.begin() + std::min(b.size(), static_cast<std::size_t>(n)));
}

Bytes BytesFromMemory(const void* address, int n) {
  if (n <= 0) return {};
  const auto* p = static_cast<const uint8_t*>(address);
  return Bytes(p, p + n);
}

Bytes TextToBytes(std::string_view t) { return Bytes(t.begin(), t.end()); }

std::string TextFromBytes(const Bytes& b) {
  auto end = std::find(b.begin(), b.end(), 0);
  return std::string(b.begin(), end);
}

}  // namespace zt
