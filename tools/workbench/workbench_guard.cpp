#include "workbench_guard.h"

#include "console.h"
#include "crash_guard.h"
#include "exit_codes.h"
#include "exit_watch.h"
#include "plugin_output.h"

namespace workbench {

using namespace zt::hostcore;
namespace {

// The plug-in's last output first, then the report.
void Report(const std::string& report) {
  FlushPluginOutput();
  Complain(report);
}

// Runs as the process ends. Unless the workbench ended it, the plug-in did:
// with ExitProcess or exit, in a step or on a thread.
void OnProcessEnd() {
  if (EndedOfOwnAccord()) return;
  std::string step = CurrentStep();
  ReportAndEnd(step.empty() ? std::string("the plug-in ended the process, outside any call of it")
                            : "the plug-in ended the process while " + step +
                                  ": a plug-in returns to its host and never ends the process",
               kExitPluginEnded);
}

}  // namespace

void GuardTheWorkbench() {
  InstallCrashGuard({"the workbench", "--time-limit sets the limit", &Report});
  ZtWatchExit(&OnProcessEnd);
}

}  // namespace workbench
