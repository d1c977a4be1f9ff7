#include "zt/text/text.h"

namespace zt::text {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Unsigned arithmetic, so that overflow wraps instead of being undefined.
template <typename Unsigned>
Unsigned ParseWrapping(std::string_view t) {
  std::string ascii = FullWidthToAscii(t);
  std::size_t i = 0;
  while (i < ascii.size() && IsSpace(ascii[i])) ++i;
  bool negative = false;
  if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) {
    negative = ascii[i] == '-';
    ++i;
  }
  Unsigned value = 0;
  for (; i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9'; ++i) {
    value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(ascii[i] - '0'));
  }
  return negative ? static_cast<Unsigned>(0u - value) : value;
}

}  // namespace

std::string FullWidthToAscii(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    std::size_t w = CharWidth(t, i);
    if (w == 1) {
      out.push_back(t[i++]);
      continue;
    }
    unsigned char lead = static_cast<unsigned char>(t[i]);
    unsigned char trail = static_cast<unsigned char>(t[i + 1]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      out.push_back(static_cast<char>(trail & 0x7F));
    } else if (lead == 0xA1 && trail == 0xA1) {
      out.push_back(' ');
    } else if (lead == 0xA1 && trail == 0xAB) {
      out.push_back('~');
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out.push_back('*');
    } else {
      out.append(t.substr(i, 2));
    }
    i += 2;
  }
  return out;
}

int32_t ToInt32(std::string_view t) { return static_cast<int32_t>(ParseWrapping<uint32_t>(t)); }

int64_t ToInt64(std::string_view t) { return static_cast<int64_t>(ParseWrapping<uint64_t>(t)); }

std::string ToText(int32_t v) { return std::to_string(v); }

std::string ToText(int64_t v) { return std::to_string(static_cast<long long>(v)); }

std::string CharFromCode(int code) {
  char c = static_cast<char>(code & 0xFF);
  return c == 0 ? std::string() : std::string(1, c);
}

}  // namespace zt::text
