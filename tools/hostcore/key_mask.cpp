#include "hostcore/key_mask.h"

#include <algorithm>
#include <cstring>

#include "hostcore/terminal_view.h"
#include "zt/text/text.h"

namespace zt::hostcore {
namespace {

using Spans = KeyMask::Spans;

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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

bool HexDigits(std::string_view text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (HexDigit(text[i]) < 0) return false;
  }
  return true;
}

// The escapes the workbench and JSON write with a backslash and one
// character, and the byte each stands for.
constexpr std::string_view kSingleEscapes = "\\\"/bfnrt";
constexpr std::string_view kSingleEscaped = "\\\"/\b\f\n\r\t";

// The length of the escape at a backslash, 0 if none starts there.
std::size_t EscapeLength(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size()) return 0;
  char next = text[at + 1];
  if (next == 'x') return HexDigits(text, at + 2, 2) ? 4 : 0;
  if (next == 'u') return HexDigits(text, at + 2, 4) ? 6 : 0;
  return kSingleEscapes.find(next) != std::string_view::npos ? 2 : 0;
}

// For each byte of `text`, whether it belongs to an escape; empty when none
// does. A backslash that is the trail byte of a GBK character starts none.
std::vector<bool> EscapeBytes(std::string_view text) {
  std::vector<bool> inside;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = text[at] == '\\' ? EscapeLength(text, at) : 0;
    if (length == 0) {
      at += zt::text::CharWidth(text, at);
      continue;
    }
    if (inside.empty()) inside.resize(text.size());
    std::fill(inside.begin() + at, inside.begin() + at + length, true);
    at += length;
  }
  return inside;
}

// In order, with overlapping and touching spans joined.
Spans Merged(Spans spans) {
  std::sort(spans.begin(), spans.end());
  Spans out;
  for (const auto& span : spans) {
    if (!out.empty() && span.first <= out.back().second) {
      out.back().second = std::max(out.back().second, span.second);
    } else {
      out.push_back(span);
    }
  }
  return out;
}

// The end of the string whose opening quote is at `open` (the index of its
// closing quote, or the text's size), and its content with the escapes of
// ASCII characters read; others stay as written, which the key never needs.
std::size_t StringEnd(std::string_view json, std::size_t open, std::string& decoded) {
  std::size_t at = open + 1;
  while (at < json.size() && json[at] != '"') {
    char c = json[at];
    if (zt::text::CharWidth(json, at) == 2) {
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
      std::size_t single = kSingleEscapes.find(json[at + 1]);
      if (single != std::string_view::npos) {
        decoded += kSingleEscaped[single];
      } else {
        decoded.append(json.substr(at, 2));
      }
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
  for (std::size_t at = 0; at + kMinRun <= key.size(); ++at) windows_.insert(Window(key, at));
}

Spans KeyMask::WindowRuns(std::string_view bytes, const std::vector<bool>& blocked) const {
  Spans runs;
  if (bytes.size() < kMinRun) return runs;
  // Blocked bytes in the window at `at`.
  std::size_t inWindow = 0;
  if (!blocked.empty()) inWindow = std::count(blocked.begin(), blocked.begin() + kMinRun, true);
  for (std::size_t at = 0; at + kMinRun <= bytes.size(); ++at) {
    if (at > 0 && !blocked.empty()) {
      inWindow += blocked[at + kMinRun - 1];
      inWindow -= blocked[at - 1];
    }
    if (inWindow > 0 || !windows_.count(Window(bytes, at))) continue;
    if (!runs.empty() && runs.back().second >= at) {
      runs.back().second = at + kMinRun;
    } else {
      runs.emplace_back(at, at + kMinRun);
    }
  }
  return runs;
}

Spans KeyMask::TextRuns(std::string_view text, const std::vector<bool>& blocked) const {
  if (windows_.empty()) return {};
  Spans spans = WindowRuns(text, blocked);
  if (!ChangesOnScreen(text)) return spans;
  std::vector<bool> rowBlocked;
  ForEachScreenRow(text, [&](const TerminalRow& row) {
    if (!blocked.empty()) {
      rowBlocked.assign(row.bytes.size(), false);
      for (std::size_t i = 0; i < row.bytes.size(); ++i) rowBlocked[i] = blocked[row.from[i]];
    }
    for (const auto& [first, second] : WindowRuns(row.bytes, rowBlocked)) {
      std::size_t start = text.size();
      std::size_t end = 0;
      for (std::size_t i = first; i < second; ++i) {
        start = std::min(start, row.from[i]);
        end = std::max(end, row.from[i] + zt::text::CharWidth(text, row.from[i]));
      }
      spans.emplace_back(start, end);
    }
  });
  return Merged(std::move(spans));
}

Spans KeyMask::Runs(std::string_view text) const { return TextRuns(text, {}); }

Spans KeyMask::ShownRuns(std::string_view text) const {
  if (windows_.empty()) return {};
  return TextRuns(text, EscapeBytes(text));
}

Spans KeyMask::JsonRuns(std::string_view json) const {
  Spans spans = Runs(json);
  if (windows_.empty()) return spans;
  for (std::size_t at = 0; at < json.size();) {
    std::size_t open = json.find('"', at);
    if (open == std::string_view::npos) break;
    std::string decoded;
    std::size_t close = StringEnd(json, open, decoded);
    // A string without escapes is left to Runs, which keeps what is no key.
    if (decoded != json.substr(open + 1, close - open - 1) && !Runs(decoded).empty()) {
      spans.emplace_back(open + 1, close);
    }
    at = close + 1;
  }
  return Merged(std::move(spans));
}

std::string KeyMask::Replaced(std::string_view text, const Spans& spans) {
  std::string out;
  std::size_t at = 0;
  for (const auto& [first, second] : spans) {
    out.append(text.substr(at, first - at));
    out += kMarker;
    at = second;
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

std::size_t KeyMask::EndOutside(const Spans& spans, std::size_t end) {
  for (const auto& [first, second] : spans) {
    if (first < end && end < second) return second;
  }
  return end;
}

std::size_t KeyMask::StartOutside(const Spans& spans, std::size_t start) {
  for (const auto& [first, second] : spans) {
    if (first < start && start < second) return first;
  }
  return start;
}

}  // namespace zt::hostcore
