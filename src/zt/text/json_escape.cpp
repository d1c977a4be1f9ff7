#include "zt/text/json_escape.h"

#include "zt/text/text.h"

namespace zt::text {
namespace {

void AppendEscaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '\\':
      out += "\\\\";
      return;
    case '"':
      out += "\\\"";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      if (c < 0x20) {
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
      } else {
        out += static_cast<char>(c);
      }
  }
}

}  // namespace

std::string JsonEscape(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const std::size_t w = CharWidth(t, i);
    if (w == 2) {
      out.append(t.substr(i, 2));
    } else if (IsLoneLeadByte(t, i)) {
      out += "\\ufffd";
    } else {
      AppendEscaped(out, static_cast<unsigned char>(t[i]));
    }
    i += w;
  }
  return out;
}

}  // namespace zt::text
