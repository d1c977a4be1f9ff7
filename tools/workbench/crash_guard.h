// A plug-in that crashes takes the process with it; the workbench then says
// what the plug-in was doing and where it crashed, and ends with kExitCrash
// instead of hanging in a debugger prompt. The same holds for a plug-in that
// aborts (a C++ exception it let out ends so), that ends the process itself
// (kExitPluginEnded) or that does not return from a call in time
// (kExitTimeLimit), and for a thread of the plug-in that crashes, also once
// the plug-in is unloaded.
#pragma once

#include <cstdint>
#include <string>

namespace workbench {

void InstallCrashGuard();
// Seconds a step of the plug-in may take; 0: as long as it likes.
void SetTimeLimit(unsigned seconds);
// The workbench ends of its own accord: the end of the process is not the
// plug-in's doing any more.
void EndingOfOwnAccord();
// The calling thread is the workbench's: a crash on it is the workbench's.
void NoteWorkbenchThread();
// Where the plug-in's code lies, so that a crash there can be named after
// it, also once it is unloaded.
void NotePluginCode(uintptr_t base, uintptr_t size, std::string name);

// Names what the plug-in is doing while it lives, for the reports; the
// time limit applies to it unless it waits for a person (`limited` false).
class PluginStep {
 public:
  explicit PluginStep(std::string what, bool limited = true);
  ~PluginStep();
  PluginStep(const PluginStep&) = delete;
  PluginStep& operator=(const PluginStep&) = delete;
};

}  // namespace workbench
