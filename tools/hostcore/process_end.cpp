#include "hostcore/process_end.h"

#include <windows.h>

#include <string>

#include "hostcore/crash_guard.h"
#include "hostcore/exit_codes.h"
#include "hostcore/exit_watch.h"

namespace zt::hostcore {
namespace {

EndsOutsideSteps plugins = EndsOutsideSteps::kAll;

// A thread of the host's: one it noted, or the one the process started on.
bool OnHostsThread() { return OnHostThread() || GetCurrentThreadId() == ZtStartingThread(); }

// Runs as the process ends, whoever ends it: with ExitProcess or exit, in a
// step or on a thread of the plug-in.
void OnProcessEnd() {
  if (EndedOfOwnAccord()) return;
  std::string step = CurrentStep();
  bool hosts = OnHostsThread();
  if (step.empty() && hosts && plugins == EndsOutsideSteps::kOffHostThreads) return;
  std::string who = "the plug-in ended the process while " + step;
  if (step.empty()) {
    who = hosts ? "the plug-in ended the process, outside any call of it"
                : "a thread the plug-in started ended the process, outside any call of it";
  }
  ReportAndEnd(who + ": a plug-in returns to its host and never ends the process",
               kExitPluginEnded);
}

}  // namespace

void WatchProcessEnd(EndsOutsideSteps outside) {
  plugins = outside;
  ZtWatchExit(&OnProcessEnd);
}

}  // namespace zt::hostcore
