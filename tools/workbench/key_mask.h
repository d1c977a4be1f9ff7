// The plug-in key is a secret between the host and the plug-in: nothing the
// workbench shows may carry it, not even a piece of it that a cut excerpt
// leaves behind. A run of kMinRun or more characters of the key anywhere in
// a text counts as the key. Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace workbench {

class KeyMask {
 public:
  static constexpr std::size_t kMinRun = 8;
  static constexpr const char* kMarker = "<plug-in key>";

  explicit KeyMask(std::string key = {});

  // Byte ranges [first, second) of `text` made of runs of the key (letters
  // compared without case), in order, not overlapping.
  std::vector<std::pair<std::size_t, std::size_t>> Runs(std::string_view text) const;
  // `text` with every run replaced by kMarker.
  std::string Masked(std::string_view text) const;
  // A JSON text (GBK) as Masked, and each string that carries the key only
  // once its escapes are read (\u0030...) written whole as "<plug-in key>".
  std::string MaskedJson(std::string_view json) const;
  // An end or start of an excerpt moved out of any run it falls inside, so
  // that a cut never leaves part of the key behind.
  std::size_t EndOutside(std::string_view text, std::size_t end) const;
  std::size_t StartOutside(std::string_view text, std::size_t start) const;

 private:
  std::unordered_set<uint64_t> windows_;  // every kMinRun-byte piece of the key
};

}  // namespace workbench
