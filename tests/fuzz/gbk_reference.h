// Plain reference versions of the GBK text rules, written straight from the
// rules and as unlike the production code as is reasonable: texts are first
// cut into characters, and every operation works on that list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ref {

// A character with its 0-based byte offset in the text.
struct Char {
  std::size_t at;
  std::string bytes;
};

inline bool InRange(char c, unsigned low, unsigned high) {
  const unsigned u = static_cast<unsigned char>(c);
  return u >= low && u <= high;
}

// A lead byte 81..FE takes the next byte with it when that one is a trail
// byte, 40..7E or 80..FE; every other byte, 80 and FF among them, is one
// character.
inline std::vector<Char> Chars(std::string_view t, std::size_t from = 0) {
  std::vector<Char> chars;
  std::size_t i = from;
  while (i < t.size()) {
    const bool pair = InRange(t[i], 0x81, 0xFE) && i + 1 < t.size() &&
                      (InRange(t[i + 1], 0x40, 0x7E) || InRange(t[i + 1], 0x80, 0xFE));
    std::size_t w = pair ? 2 : 1;
    chars.push_back({i, std::string(t.substr(i, w))});
    i += w;
  }
  return chars;
}

inline bool LoneLeadByte(const Char& c) {
  return c.bytes.size() == 1 && InRange(c.bytes[0], 0x81, 0xFE);
}

// What a JSON reader gives back for a text's string: the text, each lone lead
// byte standing for the replacement character, written as kReplacement.
inline constexpr std::string_view kReplacement = "<U+FFFD>";
inline std::string AsRead(std::string_view t) {
  std::string out;
  for (const Char& c : Chars(t)) out += LoneLeadByte(c) ? std::string(kReplacement) : c.bytes;
  return out;
}

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool SameBytes(std::string_view a, std::string_view b, bool foldCase) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (foldCase ? Lower(a[k]) != Lower(b[k]) : a[k] != b[k]) return false;
  }
  return true;
}

inline std::string ReplaceAll(std::string_view t, std::string_view p,
                              std::optional<std::string_view> r, std::optional<int> start,
                              std::optional<int> count, bool caseSensitive) {
  const long long s = (!start || *start < 1) ? 1 : *start;
  if (t.empty() || p.empty() || s > static_cast<long long>(t.size()) || (count && *count == 0)) {
    return std::string(t);
  }
  std::string out(t.substr(0, static_cast<std::size_t>(s - 1)));
  long long done = 0;
  std::size_t i = static_cast<std::size_t>(s - 1);
  while (i < t.size()) {
    const bool more = !count || *count < 0 || done < *count;
    if (more && SameBytes(t.substr(i, p.size()), p, !caseSensitive)) {
      out += r.value_or("");
      i += p.size();
      ++done;
      continue;
    }
    std::string c = Chars(t, i).front().bytes;
    out += c;
    i += c.size();
  }
  return out;
}

inline int Find(std::string_view t, std::string_view p, std::optional<int> start, bool ignoreCase) {
  const long long s = (!start || *start < 1) ? 1 : *start;
  if (s > static_cast<long long>(t.size())) return -1;
  if (p.empty()) return 1;
  for (const Char& c : Chars(t, static_cast<std::size_t>(s - 1))) {
    if (c.at + p.size() <= t.size() && SameBytes(t.substr(c.at, p.size()), p, ignoreCase)) {
      return static_cast<int>(c.at + 1);
    }
  }
  return -1;
}

inline int FindFromEnd(std::string_view t, std::string_view p, std::optional<int> start,
                       bool ignoreCase) {
  std::string_view region = t;
  if (start) {
    long long n = static_cast<long long>(*start) - 1;
    if (n < 0) n = 0;
    if (n < static_cast<long long>(t.size())) region = t.substr(0, static_cast<std::size_t>(n));
  }
  if (region.empty()) return -1;
  if (p.empty()) return 1;
  int last = -1;
  for (const Char& c : Chars(region)) {
    if (c.at + p.size() <= region.size() &&
        SameBytes(region.substr(c.at, p.size()), p, ignoreCase)) {
      last = static_cast<int>(c.at + 1);
    }
  }
  return last;
}

inline bool IsBlank(const Char& c) { return c.bytes == " " || c.bytes == "\xA1\xA1"; }

inline std::string Trim(std::string_view t) {
  std::vector<Char> chars = Chars(t);
  while (!chars.empty() && (IsBlank(chars.back()) || LoneLeadByte(chars.back()))) chars.pop_back();
  std::size_t first = 0;
  while (first < chars.size() && IsBlank(chars[first])) ++first;
  std::string out;
  for (std::size_t k = first; k < chars.size(); ++k) out += chars[k].bytes;
  return out;
}

inline std::string FullWidthToAscii(std::string_view t) {
  std::string out;
  for (const Char& c : Chars(t)) {
    if (c.bytes.size() == 1) {
      out += c.bytes;
      continue;
    }
    const unsigned lead = static_cast<unsigned char>(c.bytes[0]);
    const unsigned trail = static_cast<unsigned char>(c.bytes[1]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      out += static_cast<char>(trail - 0x80);
    } else if (lead == 0xA1 && trail == 0xA1) {
      out += ' ';
    } else if (lead == 0xA1 && trail == 0xAB) {
      out += '~';
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out += '*';
    } else {
      out += c.bytes;
    }
  }
  return out;
}

// The parse rule with arithmetic modulo 2^64, which the 32-bit result keeps
// the low half of.
inline uint64_t ParseModulo64(std::string_view t) {
  const std::string a = FullWidthToAscii(t);
  std::size_t i = a.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (a[i] == '+' || a[i] == '-') negative = a[i++] == '-';
  uint64_t value = 0;
  while (i < a.size() && a[i] >= '0' && a[i] <= '9') value = value * 10 + (a[i++] - '0');
  return negative ? ~value + 1 : value;
}

}  // namespace ref
