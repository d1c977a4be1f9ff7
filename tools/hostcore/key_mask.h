// The plug-in key is a secret between the host and the plug-in: nothing the
// workbench shows may carry it, not even a piece of it that a cut excerpt
// leaves behind, nor one that shows only on a terminal (terminal_view.h). A
// run of kMinRun or more characters of the key anywhere in a text counts as
// the key. Platform-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zt::hostcore {

class KeyMask {
 public:
  static constexpr std::size_t kMinRun = 8;
  static constexpr const char* kMarker = "<plug-in key>";

  // Byte ranges [first, second) of a text, in order, not overlapping.
  using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

  explicit KeyMask(std::string key = {});

  // Where `text` shows the key: runs of it (letters compared without case)
  // in its bytes, or on a terminal showing it, where a run's range takes in
  // every byte that put one of its characters on the screen.
  Spans Runs(std::string_view text) const;
  // As Runs, for a text as the workbench writes it, in which a backslash
  // starts an escape (\xNN, \uNNNN, \t ...): no run takes in a byte of an
  // escape, so the escape stays whole.
  Spans ShownRuns(std::string_view text) const;
  // As Runs, for a JSON text (GBK), and the content of each string that
  // carries the key only once its escapes are read (\u0030...), whole.
  Spans JsonRuns(std::string_view json) const;

  // `text` with each span replaced by kMarker.
  static std::string Replaced(std::string_view text, const Spans& spans);
  std::string Masked(std::string_view text) const { return Replaced(text, Runs(text)); }
  std::string MaskedShown(std::string_view text) const { return Replaced(text, ShownRuns(text)); }
  std::string MaskedJson(std::string_view json) const { return Replaced(json, JsonRuns(json)); }

  // An end or start of an excerpt moved out of any span it falls inside, so
  // that a cut never leaves part of the key behind.
  static std::size_t EndOutside(const Spans& spans, std::size_t end);
  static std::size_t StartOutside(const Spans& spans, std::size_t start);
  std::size_t EndOutside(std::string_view text, std::size_t end) const {
    return EndOutside(Runs(text), end);
  }
  std::size_t StartOutside(std::string_view text, std::size_t start) const {
    return StartOutside(Runs(text), start);
  }

 private:
  // `blocked`: empty, or for each byte whether a run may not take it in.
  Spans TextRuns(std::string_view text, const std::vector<bool>& blocked) const;
  Spans WindowRuns(std::string_view bytes, const std::vector<bool>& blocked) const;

  std::unordered_set<uint64_t> windows_;  // every kMinRun-byte piece of the key
};

}  // namespace zt::hostcore
