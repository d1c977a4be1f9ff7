#include "console.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "gbk_codec.h"

namespace workbench {
namespace {

constexpr UINT kGbk = 936;

std::wstring Widen(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

std::string Narrow(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string text(n, '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                      nullptr, nullptr);
  return text;
}

std::string Utf8FromGbk(std::string_view gbk) { return Narrow(CP_UTF8, Widen(kGbk, gbk)); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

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

HANDLE OwnHandle(DWORD which) {
  static const HANDLE output = Duplicate(STD_OUTPUT_HANDLE);
  static const HANDLE error = Duplicate(STD_ERROR_HANDLE);
  return which == STD_OUTPUT_HANDLE ? output : error;
}

// Whether the last text written ends inside a line (a prompt): stdout and
// stderr meet on one terminal.
std::atomic<bool> midLine{false};

// Unbuffered, so lines of stdout and stderr keep their order in a shared pipe.
void Write(DWORD which, std::string_view unmasked) {
  if (unmasked.empty()) return;
  midLine = unmasked.back() != '\n';
  std::string gbk = TheMask().Masked(unmasked);
  HANDLE handle = OwnHandle(which);
  if (IsConsole(handle)) {
    std::wstring wide = Widen(kGbk, gbk);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    std::string utf8 = Utf8FromGbk(gbk);
    DWORD written = 0;
    WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  }
}

std::string OwnLine(std::string_view text) {
  return (midLine && !text.empty() ? "\n" : "") + std::string(text) + "\n";
}

}  // namespace

std::string GbkFromWide(std::wstring_view wide) { return Narrow(kGbk, wide); }
std::wstring WideFromGbk(std::string_view gbk) { return Widen(kGbk, gbk); }
bool GbkHolds(std::wstring_view wide) {
  if (wide.empty()) return true;
  BOOL defaulted = FALSE;
  int n = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(),
                              static_cast<int>(wide.size()), nullptr, 0, nullptr, &defaulted);
  return n > 0 && !defaulted;
}

bool GbkHoldsUtf8(std::string_view utf8) {
  if (utf8.empty()) return true;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                              static_cast<int>(utf8.size()), nullptr, 0);
  return n > 0 && GbkHolds(Widen(CP_UTF8, utf8));
}

std::string GbkFromAnsi(std::string_view ansi) { return Narrow(kGbk, Widen(CP_ACP, ansi)); }
std::string AnsiFromGbk(std::string_view gbk) { return Narrow(CP_ACP, Widen(kGbk, gbk)); }

std::string ProgramDirectoryGbk() {
  wchar_t path[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  std::wstring dir(path, n);
  return GbkFromWide(dir.substr(0, dir.find_last_of(L'\\')));
}

std::string Hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08lX", static_cast<unsigned long>(v));
  return buffer;
}

void KeepStandardHandles() { OwnHandle(STD_OUTPUT_HANDLE); }

void SetOutputMask(KeyMask mask) { TheMask() = std::move(mask); }
const KeyMask& OutputMask() { return TheMask(); }

void Say(std::string_view gbk) { Write(STD_OUTPUT_HANDLE, OwnLine(gbk)); }
void SayPart(std::string_view gbk) { Write(STD_OUTPUT_HANDLE, gbk); }
void Complain(std::string_view gbk) {
  Write(STD_ERROR_HANDLE, OwnLine("error: " + std::string(gbk)));
}


LineReader::LineReader() : console_(IsConsole(GetStdHandle(STD_INPUT_HANDLE))) {}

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
    lastLineBytes_ = Narrow(CP_UTF8, line).size();
    lastLineWhole_ = GbkHolds(line);
    gbk = GbkFromWide(line);
    return true;
  }
  for (;;) {
    std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lastLineBytes_ = line.size();
      lastLineWhole_ = GbkHoldsUtf8(line);
      gbk = GbkFromUtf8Text(line);
      return true;
    }
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(input, buffer, sizeof buffer, &got, nullptr) || got == 0) {
      if (pending_.empty()) return false;
      lastLineBytes_ = pending_.size();
      lastLineWhole_ = GbkHoldsUtf8(pending_);
      gbk = GbkFromUtf8Text(pending_);
      pending_.clear();
      return true;
    }
    pending_.append(buffer, got);
  }
}

}  // namespace workbench
