#include "key_mask.h"

#include <cstring>

namespace workbench {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

uint64_t Window(std::string_view text, std::size_t at) {
  char bytes[KeyMask::kMinRun];
  for (std::size_t i = 0; i < KeyMask::kMinRun; ++i) bytes[i] = Folded(text[at + i]);
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

static_assert(KeyMask::kMinRun == sizeof(uint64_t), "a window is read as one word");

KeyMask::KeyMask(std::string key) {
  for (std::size_t at = 0; at + kMinRun <= key.size(); ++at) windows_.insert(Window(key, at));
}

std::vector<std::pair<std::size_t, std::size_t>> KeyMask::Runs(std::string_view text) const {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  if (windows_.empty()) return runs;
  for (std::size_t at = 0; at + kMinRun <= text.size(); ++at) {
    if (!windows_.count(Window(text, at))) continue;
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
