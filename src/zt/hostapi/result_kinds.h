// The result kinds of the catalogue: what the host function returns (Host),
// what the caller receives (Value), and the empty result when the API is
// missing.
#pragma once

#include <cstdint>
#include <string>

#include "zt/text/text.h"

namespace zt::result {

// The host keeps its text: it is copied at once and never released here.
struct Text {
  using Value = std::string;
  using Host = const char*;
  static Value Empty() { return {}; }
  static Value Take(const char* host) { return text::FromC(host); }
};

struct Int32 {
  using Value = int32_t;
  using Host = int32_t;
  static Value Empty() { return 0; }
  static Value Take(int32_t host) { return host; }
};

// Any non-zero word is true, not only 1.
struct Flag {
  using Value = bool;
  using Host = int32_t;
  static Value Empty() { return false; }
  static Value Take(int32_t host) { return host != 0; }
};

struct Int64 {
  using Value = int64_t;
  using Host = int64_t;
  static Value Empty() { return 0; }
  static Value Take(int64_t host) { return host; }
};

struct None {
  using Value = void;
  using Host = void;
};

}  // namespace zt::result
