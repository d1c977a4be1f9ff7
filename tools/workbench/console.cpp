#include "workbench/console.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <utility>

#include "hostcore/shown_text.h"
#include "zt/services/code_page.h"
#include "zt/services/gbk_utf8.h"

namespace workbench {

using namespace zt::hostcore;
namespace {

// GetConsoleMode fails for files and pipes, which is what tells them from a console.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// Never freed, so that text written while static objects are being destroyed still finds a mask.
KeyMask& TheMask() {
  static KeyMask* mask = new KeyMask;
  return *mask;
}

// A handle of its own: redirecting the C runtime's streams closes theirs.
HANDLE Duplicate(DWORD which) {
  HANDLE original = GetStdHandle(which);
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), original, GetCurrentProcess(), &copy, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return original;
  }
  return copy;
}

// The first call duplicates both handles, whichever is asked for; KeepStandardHandles relies on
// this and asks for one only.
HANDLE OwnHandle(DWORD which) {
  static const HANDLE output = Duplicate(STD_OUTPUT_HANDLE);
  static const HANDLE error = Duplicate(STD_ERROR_HANDLE);
  return which == STD_OUTPUT_HANDLE ? output : error;
}

// What may reach the terminal: the key masked, and no control byte but the
// line break, whatever a text from the plug-in holds that was not escaped.
std::string Safe(std::string_view text) {
  std::string safe;
  for (char c : TheMask().MaskedShown(text)) {
    unsigned char b = static_cast<unsigned char>(c);
    if (IsControlByte(b) && c != '\n') {
      safe += ByteEscape(b);
    } else {
      safe += c;
    }
  }
  return safe;
}

// Whether the last text written ends inside a line (a prompt): stdout and
// stderr meet on one terminal.
std::atomic<bool> midLine{false};

// Unbuffered, so lines of stdout and stderr keep their order in a shared pipe.
void Write(DWORD which, std::string_view unmasked) {
  if (unmasked.empty()) return;
  midLine = unmasked.back() != '\n';
  std::string gbk = Safe(unmasked);
  HANDLE handle = OwnHandle(which);
  if (IsConsole(handle)) {
    std::wstring wide = zt::Widen(gbk);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    std::string utf8 = zt::Narrow(zt::Widen(gbk), zt::kUtf8CodePage);
    DWORD written = 0;
    WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

// After a prompt, "ok" becomes "\nok\n", while an empty text becomes just "\n" and ends the
// prompt's line.
std::string OwnLine(std::string_view text) {
  return (midLine && !text.empty() ? "\n" : "") + std::string(text) + "\n";
}

}  // namespace

void KeepStandardHandles() { OwnHandle(STD_OUTPUT_HANDLE); }

void SetOutputMask(KeyMask mask) { TheMask() = std::move(mask); }
const KeyMask& OutputMask() { return TheMask(); }

void Say(std::string_view gbk) { Write(STD_OUTPUT_HANDLE, OwnLine(gbk)); }
void SayPart(std::string_view gbk) { Write(STD_OUTPUT_HANDLE, gbk); }
void Complain(std::string_view gbk) {
  Write(STD_ERROR_HANDLE, OwnLine("error: " + std::string(gbk)));
}

LineReader::LineReader() : console_(IsConsole(GetStdHandle(STD_INPUT_HANDLE))) {}

void LineReader::Keep(const std::string& utf8, std::string& gbk) {
  lastLineBytes_ = utf8.size();
  std::optional<std::string> whole = zt::Gbk(utf8);
  lastLineWhole_ = whole.has_value();
  gbk = whole ? std::move(*whole) : zt::GbkLenient(utf8);
}

bool LineReader::Next(std::string& gbk) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (console_) {
    std::wstring line;
    wchar_t buffer[512];
    DWORD got = 0;
    while (ReadConsoleW(input, buffer, 512, &got, nullptr) && got > 0) {
      line.append(buffer, got);
      if (line.back() == L'\n') break;
    }
    // Ctrl+Z at the start of a line is the console's end of input.
    if (line.empty() || line[0] == L'\x1A') return false;
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r')) line.pop_back();
    lastLineBytes_ = zt::Narrow(line, zt::kUtf8CodePage).size();
    lastLineWhole_ = zt::NarrowStrictly(line).has_value();
    gbk = zt::Narrow(line);
    return true;
  }
  for (;;) {
    std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Keep(line, gbk);
      return true;
    }
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(input, buffer, sizeof buffer, &got, nullptr) || got == 0) {
      if (pending_.empty()) return false;
      Keep(pending_, gbk);
      pending_.clear();
      return true;
    }
    pending_.append(buffer, got);
  }
}

}  // namespace workbench
