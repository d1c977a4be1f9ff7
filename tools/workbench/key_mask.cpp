/*
 * Finds pieces of a key in a text and replaces them with a marker. The constructor stores each
 * window of kMinRun characters of the key, folded to lower case; Runs slides the same window over
 * a text and joins the hits into ranges. Masked, MaskedJson, EndOutside and StartOutside all build
 * on Runs.
 */
#include "key_mask.h"

#include <cstring>

#include "text/text.h"

namespace workbench {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Needs kMinRun characters from `at` on. The word's byte order does not matter, because key and
// text are packed by this same function.
uint64_t Window(std::string_view text, std::size_t at) {
  char bytes[KeyMask::kMinRun];
  for (std::size_t i = 0; i < KeyMask::kMinRun; ++i) bytes[i] = Folded(text[at + i]);
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Folded(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The end of the string whose opening quote is at `open` (the index of its
// closing quote, or the text's size), and its content with the escapes of
// ASCII characters read; others stay as written, which the key never needs.
std::size_t StringEnd(std::string_view json, std::size_t open, std::string& decoded) {
  std::size_t at = open + 1;
  while (at < json.size() && json[at] != '"') {
    char c = json[at];
    // Two-byte characters come first: their second byte may be 0x5C and would otherwise be taken
    // for a backslash.
    if (text::CharWidth(json, at) == 2) {
      decoded.append(json.substr(at, 2));
      at += 2;
    } else if (c == '\\' && at + 5 < json.size() && json[at + 1] == 'u') {
      int value = 0;
      bool hex = true;
      for (std::size_t i = at + 2; i < at + 6; ++i) {
        int d = HexDigit(json[i]);
        hex = hex && d >= 0;
        value = value * 16 + (d < 0 ? 0 : d);
      }
      if (hex && value < 0x80) {
        decoded += static_cast<char>(value);
      } else {
        decoded.append(json.substr(at, 6));
      }
      at += 6;
    } else if (c == '\\' && at + 1 < json.size()) {
      // Taking the escaped character along keeps \" from ending the string.
      decoded.append(json.substr(at, 2));
      at += 2;
    } else {
      decoded += json[at++];
    }
  }
  return at;
}

}  // namespace

static_assert(KeyMask::kMinRun == sizeof(uint64_t), "a window is read as one word");

KeyMask::KeyMask(std::string key) {
  // A key of 10 characters gives 3 windows; one shorter than kMinRun gives none, and then Runs
  // finds nothing.
  for (std::size_t at = 0; at + kMinRun <= key.size(); ++at) windows_.insert(Window(key, at));
}

std::vector<std::pair<std::size_t, std::size_t>> KeyMask::Runs(std::string_view text) const {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  if (windows_.empty()) return runs;
  for (std::size_t at = 0; at + kMinRun <= text.size(); ++at) {
    if (!windows_.count(Window(text, at))) continue;
    // Overlapping or touching hits become one range. A 10-character key at offset 5 is hit at 5, 6
    // and 7, and the range grows from [5, 13) to [5, 15).
    if (!runs.empty() && runs.back().second >= at) {
      runs.back().second = at + kMinRun;
    } else {
      runs.emplace_back(at, at + kMinRun);
    }
  }
  return runs;
}

std::string KeyMask::Masked(std::string_view text) const {
  std::string out;
  std::size_t at = 0;
  for (const auto& [first, second] : Runs(text)) {
    out.append(text.substr(at, first - at));
    out += kMarker;
    at = second;
  }
  out.append(text.substr(at));
  return out;
}

std::string KeyMask::MaskedJson(std::string_view json) const {
  std::string out;
  std::size_t at = 0;
  while (at < json.size()) {
    std::size_t open = json.find('"', at);
    if (open == std::string_view::npos) break;
    std::string decoded;
    std::size_t close = StringEnd(json, open, decoded);
    out.append(json.substr(at, open - at));
    // A string without escapes is left to Masked, which keeps what is no key.
    if (decoded == json.substr(open + 1, close - open - 1) || Runs(decoded).empty()) {
      out.append(json.substr(open, close + 1 - open));
    } else {
      out += '"';
      out += kMarker;
      if (close < json.size()) out += '"';
    }
    at = close + 1;
  }
  // After an unclosed string `at` is one past the size, where substr would throw.
  if (at < json.size()) out.append(json.substr(at));
  return Masked(out);
}

// With a run at [5, 15), an end at 9 moves to 15, so that the run stays whole for Masked; ends at
// 5 or 15 cut nothing and stay. StartOutside moves a start at 9 back to 5.
std::size_t KeyMask::EndOutside(std::string_view text, std::size_t end) const {
  for (const auto& [first, second] : Runs(text)) {
    if (first < end && end < second) return second;
  }
  return end;
}

std::size_t KeyMask::StartOutside(std::string_view text, std::size_t start) const {
  for (const auto& [first, second] : Runs(text)) {
    if (first < start && start < second) return first;
  }
  return start;
}

}  // namespace workbench
