// The workbench's terminal: every text inside is GBK, as at the plug-in
// boundary; a console gets UTF-16, a pipe or file gets UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hostcore/key_mask.h"
#include "hostcore/shown_text.h"

namespace workbench {

// The handles the workbench writes its lines to, fixed now, before
// standard output and error may be redirected.
void KeepStandardHandles();

// Every text written below passes this mask first: the output never shows
// the run's plug-in key.
void SetOutputMask(zt::hostcore::KeyMask mask);
const zt::hostcore::KeyMask& OutputMask();

// One line to standard output, on a line of its own: after the prompt it
// starts a new line (the empty line just ends the prompt's).
void Say(std::string_view gbk);
// Text without a line break (the prompt).
void SayPart(std::string_view gbk);
// One line to standard error, after "error: ", on a line of its own too.
void Complain(std::string_view gbk);

// Lines from standard input: typed at a console (UTF-16) or read from a
// pipe or file (UTF-8), handed back in GBK without the line break.
class LineReader {
 public:
  LineReader();
  bool FromConsole() const { return console_; }
  // False at the end of the input.
  bool Next(std::string& gbk);
  // Bytes of the last line as it came in (UTF-8), without the line break.
  std::size_t LastLineBytes() const { return lastLineBytes_; }
  // Whether the last line came through to GBK whole, without a "?" for a
  // character GBK lacks.
  bool LastLineWhole() const { return lastLineWhole_; }

 private:
  // A line read as UTF-8 bytes, in GBK, its size and wholeness kept.
  void Keep(const std::string& utf8, std::string& gbk);

  bool console_ = false;
  std::size_t lastLineBytes_ = 0;
  bool lastLineWhole_ = true;
  std::string pending_;  // bytes read from a pipe behind the last line
};

}  // namespace workbench
