// Byte strings: bytes with an explicit length, zero bytes allowed. An absent
// byte string and the empty one are the same value. Free of windows.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "zt/text/literal_charset.h"

namespace zt {

using Bytes = std::vector<uint8_t>;

// A read-only look at bytes owned elsewhere, so callers can hand over several
// byte strings at once without copying them.
struct ByteView {
  ByteView(const Bytes& b) : data(b.data()), size(b.size()) {}
  const uint8_t* data;
  std::size_t size;
};

// n zero bytes; empty for n of 0 or less.
Bytes BlankBytes(int n);

inline int BytesLength(const Bytes& b) { return static_cast<int>(b.size()); }

// The first min(n, length) bytes; empty for n of 0 or less.
Bytes BytesLeft(const Bytes& b, int n);

// A copy of the n bytes at address; empty for n of 0 or less.
Bytes BytesFromMemory(const void* address, int n);

// The text's bytes, without a terminating zero.
Bytes TextToBytes(std::string_view t);

// The bytes up to the first zero byte, or all of them when there is none.
std::string TextFromBytes(const Bytes& b);

}  // namespace zt
