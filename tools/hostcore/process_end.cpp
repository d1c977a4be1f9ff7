#include "process_end.h"

#include <string>

#include "crash_guard.h"
#include "exit_codes.h"
#include "exit_watch.h"

namespace zt::hostcore {
namespace {

bool reportOutsideSteps = true;

// Runs as the process ends, whoever ends it: with ExitProcess or exit, in a
// step or on a thread of the plug-in.
void OnProcessEnd() {
  if (EndedOfOwnAccord()) return;
  std::string step = CurrentStep();
  if (step.empty() && !reportOutsideSteps) return;
  ReportAndEnd(step.empty() ? std::string("the plug-in ended the process, outside any call of it")
                            : "the plug-in ended the process while " + step +
                                  ": a plug-in returns to its host and never ends the process",
               kExitPluginEnded);
}

}  // namespace

void WatchProcessEnd(bool outsideSteps) {
  reportOutsideSteps = outsideSteps;
  ZtWatchExit(&OnProcessEnd);
}

}  // namespace zt::hostcore
