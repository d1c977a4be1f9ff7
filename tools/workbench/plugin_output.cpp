#include "workbench/plugin_output.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "hostcore/crash_guard.h"
#include "hostcore/shown_text.h"
#include "workbench/console.h"
#include "zt/services/code_page.h"

namespace workbench {

using namespace zt::hostcore;
namespace {

constexpr char kPrefix[] = "[plug-in output] ";
// A line this long is shown before its end arrives.
constexpr std::size_t kLongestLine = 1 << 16;

struct Capture {
  HANDLE read = nullptr;
  std::timed_mutex mutex;  // one writer of the lines at a time
  std::string pending;
};

Capture& TheCapture() {
  static Capture* capture = new Capture;
  return *capture;
}

// Without its NULs: a terminal shows none, so UTF-16 output reads as its
// ASCII, and the mask must see it so. Every other control byte is shown
// escaped, the key masked also where only a terminal would show it.
void ShowLine(std::string line) {
  line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
  if (!line.empty() && line.back() == '\r') line.pop_back();
  Say(kPrefix + Shown(zt::Narrow(zt::Widen(line, CP_ACP)), OutputMask()));
}

// Whole lines of `pending` are shown; with `all`, the rest too.
void ShowLines(Capture& c, bool all) {
  std::size_t at = 0;
  for (std::size_t end; (end = c.pending.find('\n', at)) != std::string::npos; at = end + 1) {
    ShowLine(c.pending.substr(at, end - at));
  }
  c.pending.erase(0, at);
  if ((all || c.pending.size() >= kLongestLine) && !c.pending.empty()) {
    ShowLine(std::move(c.pending));
    c.pending.clear();
  }
}

void Forward() {
  NoteHostThread();
  Capture& c = TheCapture();
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(c.read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    std::lock_guard<std::timed_mutex> lock(c.mutex);
    c.pending.append(buffer, got);
    ShowLines(c, false);
  }
}

}  // namespace

void CapturePluginOutput() {
  KeepStandardHandles();
  Capture& c = TheCapture();
  HANDLE write = nullptr;
  if (!CreatePipe(&c.read, &write, nullptr, 0)) return;
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(write), _O_BINARY);
  if (fd < 0) return;
  _dup2(fd, 1);
  _dup2(fd, 2);
  SetStdHandle(STD_OUTPUT_HANDLE, write);
  SetStdHandle(STD_ERROR_HANDLE, write);
  std::thread(Forward).detach();
}

void FlushPluginOutput() {
  Capture& c = TheCapture();
  if (!c.read) return;
  // The reading thread may be just past a read: let it show that first. As
  // the process ends it may have been stopped holding the lock.
  Sleep(50);
  std::unique_lock<std::timed_mutex> lock(c.mutex, std::chrono::milliseconds(200));
  char buffer[4096];
  DWORD available = 0;
  DWORD got = 0;
  while (PeekNamedPipe(c.read, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
         ReadFile(c.read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    c.pending.append(buffer, got);
  }
  ShowLines(c, true);
}

}  // namespace workbench
