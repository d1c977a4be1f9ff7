#include "zt/services/process.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "zt/services/scoped_win.h"

namespace zt {
namespace {

// Show modes 1 to 6 in order.
constexpr WORD kShowCommands[] = {SW_HIDE,          SW_SHOWNORMAL,     SW_SHOWMINIMIZED,
                                  SW_SHOWMAXIMIZED, SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE};
constexpr int kDefaultShowMode = 2;
constexpr DWORD kInputIdleWaitMs = 1000;

WORD ShowCommand(std::optional<int> mode) {
  const int clamped = std::clamp(mode.value_or(kDefaultShowMode), 1, 6);
  return kShowCommands[clamped - 1];
}

// The process handle of the started program, or an invalid one; its thread
// handle is not needed, so it is closed at once.
Handle StartProcess(const std::string& commandLine, WORD showCommand,
                    const std::optional<std::string>& directory = std::nullopt) {
  // CreateProcessA may write into the command line, so it gets a copy.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCommand;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory ? directory->c_str() : nullptr, &startup, &started)) {
    return Handle();
  }
  Handle thread(started.hThread);
  return Handle(started.hProcess);
}

}  // namespace

bool RunProgram(const std::string& commandLine, bool wait, std::optional<int> showMode,
                const std::optional<std::string>& directory) {
  Handle process = StartProcess(commandLine, ShowCommand(showMode), directory);
  if (!process.Valid()) return false;
  if (wait) {
    WaitForSingleObject(process.Get(), INFINITE);
  } else {
    WaitForInputIdle(process.Get(), kInputIdleWaitMs);
  }
  return true;
}

BoundedRun RunHiddenWithin(const std::string& commandLine, uint32_t limitMs) {
  Handle process = StartProcess(commandLine, SW_HIDE);
  if (!process.Valid()) return BoundedRun::NotStarted;
  if (WaitForSingleObject(process.Get(), limitMs) == WAIT_OBJECT_0) return BoundedRun::Ended;
  TerminateProcess(process.Get(), 1);
  WaitForSingleObject(process.Get(), INFINITE);
  return BoundedRun::Stopped;
}

}  // namespace zt
