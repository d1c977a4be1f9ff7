// A plug-in that crashes takes the process with it; the host then says what
// the plug-in was doing and where it crashed, and ends with kExitCrash
// instead of hanging in a debugger prompt (no debugger is started: the
// guard is the process's last handler). The same holds for a plug-in that
// aborts (a C++ exception it let out ends so) or that does not return from
// a call in time (kExitTimeLimit), and for a thread of the plug-in that
// crashes, also once the plug-in is unloaded.
#pragma once

#include <cstdint>
#include <string>

namespace zt::hostcore {

// How the host names itself and its time limit in reports, and where a
// report goes just before the process ends.
struct GuardWords {
  const char* host;       // "the workbench"
  const char* limitHint;  // "--time-limit sets the limit"
  void (*report)(const std::string& report);
};

void InstallCrashGuard(const GuardWords& words);
// Seconds a step of the plug-in may take; 0: as long as it likes.
void SetTimeLimit(unsigned seconds);
// The host ends of its own accord: the end of the process is not the
// plug-in's doing any more.
void EndingOfOwnAccord();
bool EndedOfOwnAccord();
// The calling thread is the host's: a crash on it is the host's.
void NoteHostThread();
// Whether the calling thread is one NoteHostThread noted.
bool OnHostThread();
// Where the plug-in's code lies, so that a crash there can be named after
// it, also once it is unloaded.
void NotePluginCode(uintptr_t base, uintptr_t size, std::string name);
// What the plug-in is doing now ("" outside any step), for reports.
std::string CurrentStep();
// Whether the calling thread is the host's, and the step now, read under
// the guard's lock: for a host API call, which may come from any thread
// while a step begins or ends. Never from a report.
struct CallerPlace {
  bool hostThread;
  std::string step;
};
CallerPlace PlaceOfCaller();
// Reports through the words' report and ends the process with `code`.
[[noreturn]] void ReportAndEnd(const std::string& report, int code);

// Names what the plug-in is doing while it lives, for the reports; the
// time limit applies to it unless it waits for a person (`limited` false).
class PluginStep {
 public:
  explicit PluginStep(std::string what, bool limited = true);
  ~PluginStep();
  PluginStep(const PluginStep&) = delete;
  PluginStep& operator=(const PluginStep&) = delete;
};

}  // namespace zt::hostcore
