#include "workbench/workbench_guard.h"

#include "hostcore/crash_guard.h"
#include "hostcore/process_end.h"
#include "workbench/console.h"
#include "workbench/plugin_output.h"

namespace workbench {

using namespace zt::hostcore;
namespace {

// The plug-in's last output first, then the report.
void Report(const std::string& report) {
  FlushPluginOutput();
  Complain(report);
}

}  // namespace

// The workbench ends of its own accord only from main: any other end is the
// plug-in's, also outside its calls.
void GuardTheWorkbench() {
  InstallCrashGuard({"the workbench", "--time-limit sets the limit", &Report});
  WatchProcessEnd(EndsOutsideSteps::kAll);
}

}  // namespace workbench
