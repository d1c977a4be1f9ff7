// Text operations on GBK byte strings. Everything here is free of windows.h so
// it builds natively for sanitizers and fuzzing.
//
// A text is a std::string holding GBK bytes; an absent text (null at the C
// boundary) and the empty text are the same value. Positions are 1-based and
// count bytes. "Character-wise" means a lead byte (0x81 to 0xFE) takes the
// next byte with it when that byte can be a trail byte (0x40 to 0x7E, 0x80 to
// 0xFE), so a trail byte (0x5C, 0x7D, ...) never starts a match. Any other
// byte is a character of its own: 0x80 is the euro sign of code page 936, and
// a lead byte before a quote, a control character or the end stands alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "zt/text/literal_charset.h"

namespace zt::text {

inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
inline bool IsTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE);
}

// Width of the character starting at byte index i (0-based): 2 for a lead
// byte with its trail byte, else 1.
inline std::size_t CharWidth(std::string_view t, std::size_t i) {
  return (IsLeadByte(static_cast<unsigned char>(t[i])) && i + 1 < t.size() &&
          IsTrailByte(static_cast<unsigned char>(t[i + 1])))
             ? 2
             : 1;
}

// A lead byte without its trail byte: not a character of code page 936.
inline bool IsLoneLeadByte(std::string_view t, std::size_t i) {
  return IsLeadByte(static_cast<unsigned char>(t[i])) && CharWidth(t, i) == 1;
}

// The last character of t, found by walking from the start (a trail byte
// 0x5D is no "]"); empty for the empty text.
std::string_view LastChar(std::string_view t);

// Copy of a possibly-null C text; null gives the empty text.
std::string FromC(const char* p);

int Compare(std::string_view a, std::string_view b);

std::string Left(std::string_view t, int n);
std::string Right(std::string_view t, int n);
std::string Middle(std::string_view t, int start, int n);

// Position of the first occurrence of p from `start` (1 when missing or below
// 1), or -1.
int Find(std::string_view t, std::string_view p, std::optional<int> start = std::nullopt,
         bool ignoreCase = false);
// Position of the last occurrence within the first start-1 bytes (whole text
// when start is missing), or -1.
int FindFromEnd(std::string_view t, std::string_view p, std::optional<int> start = std::nullopt,
                bool ignoreCase = false);

// Note the flag's sense: true compares exactly, false folds ASCII letters.
std::string ReplaceAll(std::string_view t, std::string_view p,
                       std::optional<std::string_view> replacement = std::nullopt,
                       std::optional<int> start = std::nullopt,
                       std::optional<int> count = std::nullopt, bool caseSensitive = true);

// Removes ASCII spaces and full-width spaces (A1 A1) at both ends, and lead
// bytes without their trail byte among the blanks at the end.
std::string Trim(std::string_view t);

std::string CharFromCode(int code);

// Full-width forms (A3 A1..A3 FE, A1 A1, A1 AB, A1 EE, A1 EF) to ASCII.
std::string FullWidthToAscii(std::string_view t);

// Wrapping parse: blanks, one sign, digits; no digits give 0.
int32_t ToInt32(std::string_view t);
int64_t ToInt64(std::string_view t);

std::string ToText(int32_t v);
std::string ToText(int64_t v);

// A growing text, appended piece by piece.
class TextBuilder {
 public:
  template <typename... Parts>
  void Append(const Parts&... parts) {
    (text_.append(std::string_view(parts)), ...);
  }
  std::string Take() const { return text_; }
  void Clear() { text_.clear(); }
  std::size_t Size() const { return text_.size(); }

 private:
  std::string text_;
};

}  // namespace zt::text
