/*
 * Starts a hidden process, waits for it up to a limit and kills it past that, reporting which of
 * the three outcomes occurred.
 */
#include "text/bounded_run.h"

#include <windows.h>

#include <vector>

#include "text/handle.h"

namespace zt {

BoundedRun RunHiddenWithin(const std::string& commandLine, uint32_t limitMs) {
  // CreateProcessA may write into the command line, so it gets a copy.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    return BoundedRun::NotStarted;
  }
  Handle process(started.hProcess);
  Handle thread(started.hThread);
  if (WaitForSingleObject(process.Get(), limitMs) == WAIT_OBJECT_0) return BoundedRun::Ended;
  TerminateProcess(process.Get(), 1);
  // TerminateProcess can return before the process is gone, hence the second wait; one that ended
  // by itself just after the limit still counts as Stopped.
  WaitForSingleObject(process.Get(), INFINITE);
  return BoundedRun::Stopped;
}

}  // namespace zt
