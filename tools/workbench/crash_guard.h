// A plug-in that crashes takes the process with it; the workbench then says
// what the plug-in was doing and where it crashed, and ends with exit code
// kExitCrash instead of hanging in a debugger prompt.
#pragma once

#include <string>

namespace workbench {

void InstallCrashGuard();

// Names what the plug-in is doing while it lives, for the crash report.
class PluginStep {
 public:
  explicit PluginStep(std::string what);
  ~PluginStep();
  PluginStep(const PluginStep&) = delete;
  PluginStep& operator=(const PluginStep&) = delete;

 private:
  std::string previous_;
};

}  // namespace workbench
