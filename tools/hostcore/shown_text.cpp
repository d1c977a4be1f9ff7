/*
 * Writes foreign bytes so that they stay on one line. Shown has the mask find the key's spans and
 * passes them to AppendShown, which steps through the text by characters and puts a marker for
 * each span and an escape for each unwanted byte.
 */
#include "hostcore/shown_text.h"

#include <cstdio>

#include "zt/text/text.h"

namespace zt::hostcore {

std::string Hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(v));
  return buffer;
}

bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string ByteEscape(unsigned char c) {
  if (c == '\t') return "\\t";
  if (c == '\r') return "\\r";
  if (c == '\n') return "\\n";
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X", c);
  return escape;
}

std::size_t AppendShown(std::string& out, std::string_view text, std::size_t begin, std::size_t end,
                        const KeyMask::Spans& hidden, Escapes escapes) {
  // Moves only forward, so the spans must come in ascending order.
  auto span = hidden.begin();
  std::size_t at = begin;
  while (at < end && at < text.size()) {
    while (span != hidden.end() && span->second <= at) ++span;
    if (span != hidden.end() && span->first <= at) {
      out += KeyMask::kMarker;
      at = span->second;
      continue;
    }
    std::size_t width = zt::text::CharWidth(text, at);
    unsigned char c = static_cast<unsigned char>(text[at]);
    // Copied whole before the escape tests, because the second byte of a GBK character may equal a
    // backslash.
    if (width == 2) {
      out.append(text.substr(at, 2));
    } else if (IsControlByte(c) || (escapes == Escapes::kQuoted && c >= 0x80)) {
      out += ByteEscape(c);
    } else if (escapes == Escapes::kQuoted && (c == '"' || c == '\\')) {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
    at += width;
  }
  // Can be end + 1 when the last character is two bytes wide.
  return at;
}

std::string Shown(std::string_view text, const KeyMask& mask) {
  std::string out;
  AppendShown(out, text, 0, text.size(), mask.Runs(text), Escapes::kControls);
  return out;
}

}  // namespace zt::hostcore
