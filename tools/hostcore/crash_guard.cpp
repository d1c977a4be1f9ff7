/*
 * Keeps a stack of what the plug-in is doing and turns a crash, an abort or an overrun into one
 * report and an exit code. PluginStep pushes and pops the steps; the exception filter, the SIGABRT
 * handler and the watchdog thread read them, and all three finish in ReportAndEnd.
 * InstallCrashGuard has to run first, since until then there is no report function to call. The
 * shared state sits behind one mutex, but the crash paths read it without waiting for the lock.
 */
#include "hostcore/crash_guard.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "hostcore/exit_codes.h"
#include "hostcore/shown_text.h"
#include "zt/services/module_path.h"
#include "zt/text/path_split.h"

namespace zt::hostcore {
namespace {

struct Step {
  std::string what;
  bool limited;
  // GetTickCount64 milliseconds, compared with the limit by the watchdog.
  ULONGLONG started;
};

struct PluginCode {
  uintptr_t base = 0;
  uintptr_t size = 0;
  std::string name;
};

// Shared with the watchdog and the reports, which may run on any thread; a
// report in a dying process reads it even when the lock is taken.
struct GuardState {
  std::mutex mutex;
  std::vector<Step> steps;  // innermost last
  std::vector<DWORD> hostThreads;
  PluginCode code;
  unsigned limitSeconds = 0;
  // The report pointer is null until InstallCrashGuard replaces these words.
  GuardWords words{"the host", "", nullptr};
};

// Never deleted, so the detached watchdog and late reports can still use it while static objects
// are being destroyed.
GuardState& State() {
  static GuardState* state = new GuardState;
  return *state;
}

// Atomic because it is set and read without the mutex.
std::atomic<bool> ownAccord{false};

}  // namespace

std::string CurrentStep() {
  // The result of the try is not checked: waiting here could hang a report if the crash came while
  // the mutex was held.
  std::unique_lock<std::mutex> lock(State().mutex, std::try_to_lock);
  return State().steps.empty() ? std::string() : State().steps.back().what;
}

namespace {

bool IsHostThread(DWORD thread) {
  std::unique_lock<std::mutex> lock(State().mutex, std::try_to_lock);
  for (DWORD t : State().hostThreads) {
    if (t == thread) return true;
  }
  return false;
}

[[noreturn]] void EndNow(int code) {
  // Set before the process ends, so whoever asks EndedOfOwnAccord from here on does not blame the
  // plug-in. TerminateProcess runs no exit handlers and no library detach code, so no plug-in code
  // gets another turn.
  ownAccord = true;
  TerminateProcess(GetCurrentProcess(), code);
  for (;;) Sleep(INFINITE);
}

struct ExceptionName {
  DWORD code;
  const char* name;
};
constexpr ExceptionName kExceptionNames[] = {
    {EXCEPTION_ACCESS_VIOLATION, "access violation"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "illegal instruction"},
    {EXCEPTION_PRIV_INSTRUCTION, "privileged instruction"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "integer division by zero"},
    {EXCEPTION_INT_OVERFLOW, "integer overflow"},
    {EXCEPTION_STACK_OVERFLOW, "stack overflow"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "array bounds exceeded"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "misaligned data"},
    {EXCEPTION_IN_PAGE_ERROR, "page could not be read"},
    {EXCEPTION_BREAKPOINT, "breakpoint"},
};

HMODULE ModuleAt(void* address) {
  HMODULE module = nullptr;
  // The reference count stays as it was, so the lookup neither pins the module nor owes a
  // FreeLibrary.
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      static_cast<const char*>(address), &module);
  return module;
}

// Where the plug-in's code lay, now that no module is loaded there.
bool InUnloadedPlugin(void* address) {
  const PluginCode& code = State().code;
  // One unsigned comparison checks both ends: with base 0x10000000 and size 0x5000, address
  // 0x10001234 gives 0x1234 and is inside, while an address below the base wraps to a huge value
  // and is not. Size 0 means no code was noted. ModuleAt rules out another module loaded there
  // since.
  return code.size && reinterpret_cast<uintptr_t>(address) - code.base < code.size &&
         !ModuleAt(address);
}

// "in name.dll+0x1234" for an address inside a loaded module, or inside
// the plug-in's code after it was unloaded.
std::string Where(void* address) {
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  HMODULE module = ModuleAt(address);
  if (!module) {
    const PluginCode& code = State().code;
    if (!InUnloadedPlugin(address)) return "";
    return " in the unloaded " + code.name + "+" + Hex(static_cast<uint32_t>(at - code.base));
  }
  std::string name = zt::text::FileName(zt::ModulePath(module));
  return " in " + name + "+" + Hex(static_cast<uint32_t>(at - reinterpret_cast<uintptr_t>(module)));
}

// Who crashed: the plug-in in a step, a thread of the plug-in, or the
// workbench itself.
std::string Culprit(void* address) {
  std::string step = CurrentStep();
  // The exception filter runs on the thread that faulted, so the current thread is the one that
  // crashed.
  bool ours = IsHostThread(GetCurrentThreadId());
  if (ours && !step.empty()) return "the plug-in crashed while " + step;
  if (ours) return std::string(State().words.host) + " crashed";
  if (InUnloadedPlugin(address)) {
    return "a thread the plug-in started crashed after the plug-in was unloaded";
  }
  return "a thread the plug-in started crashed";
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  std::string name = "exception";
  // A code missing from the table stays "exception"; the report prints its number in any case.
  for (const auto& known : kExceptionNames) {
    if (known.code == record.ExceptionCode) name = known.name;
  }
  // Nothing of the plug-in may run any more, not even its unload.
  ReportAndEnd(
      Culprit(record.ExceptionAddress) + ": " + name + " (" + Hex(record.ExceptionCode) + ") at " +
          Hex(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.ExceptionAddress))) +
          Where(record.ExceptionAddress),
      kExitCrash);
}

// abort() of the C runtime all modules share; a C++ exception that leaves
// an entry point ends here, since no frame of the workbench can catch it.
void ReportAbort(int) {
  std::string step = CurrentStep();
  ReportAndEnd(step.empty() ? std::string("the process was aborted")
                            : "the plug-in aborted while " + step +
                                  " (a C++ exception that leaves an entry point ends so)",
               kExitCrash);
}

void Watch() {
  // The watchdog is the host's own thread, so a crash on it must not be put down to the plug-in.
  NoteHostThread();
  for (;;) {
    Sleep(100);
    std::string overdue;
    {
      std::lock_guard<std::mutex> lock(State().mutex);
      const auto& steps = State().steps;
      ULONGLONG limit = 1000ULL * State().limitSeconds;
      // Only the innermost step is checked, so a limited step is not timed out while an unlimited
      // one lies on top of it. With a limit of 5 s, a step is overdue past 5000 ms and is noticed
      // at the next 100 ms poll.
      if (!steps.empty() && steps.back().limited &&
          GetTickCount64() - steps.back().started > limit) {
        overdue = steps.back().what;
      }
    }
    // The name was copied under the lock and the report is made after its release, so a report
    // function that takes the guard's lock does not deadlock.
    if (overdue.empty()) continue;
    ReportAndEnd("the plug-in did not return within " + std::to_string(State().limitSeconds) +
                     " s while " + overdue + ": a host's thread would hang there (" +
                     State().words.limitHint + ")",
                 kExitTimeLimit);
  }
}

}  // namespace

[[noreturn]] void ReportAndEnd(const std::string& report, int code) {
  State().words.report(report);
  EndNow(code);
}

void InstallCrashGuard(const GuardWords& words) {
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().words = words;
  }
  // No error boxes from the system either: they would wait for a click.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(&ReportCrash);
  std::signal(SIGABRT, &ReportAbort);
  // The installing thread becomes a host thread, so this has to be called on the thread that will
  // run the plug-in's entry points.
  NoteHostThread();
}

void SetTimeLimit(unsigned seconds) {
  bool start = false;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // The watchdog starts when the limit leaves 0; a change from one positive limit to another
    // needs no new thread, since Watch rereads the limit on each pass.
    start = State().limitSeconds == 0 && seconds > 0;
    State().limitSeconds = seconds;
  }
  if (start) std::thread(Watch).detach();
}

void EndingOfOwnAccord() { ownAccord = true; }
bool EndedOfOwnAccord() { return ownAccord; }

void NoteHostThread() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().hostThreads.push_back(GetCurrentThreadId());
}

bool OnHostThread() { return IsHostThread(GetCurrentThreadId()); }

CallerPlace PlaceOfCaller() {
  const DWORD thread = GetCurrentThreadId();
  std::lock_guard<std::mutex> lock(State().mutex);
  const std::vector<DWORD>& hosts = State().hostThreads;
  // The step is copied while the lock is held, because its PluginStep may end as soon as the lock
  // is released.
  return {std::find(hosts.begin(), hosts.end(), thread) != hosts.end(),
          State().steps.empty() ? std::string() : State().steps.back().what};
}

void NotePluginCode(uintptr_t base, uintptr_t size, std::string name) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().code = {base, size, std::move(name)};
}

PluginStep::PluginStep(std::string what, bool limited) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().steps.push_back({std::move(what), limited, GetTickCount64()});
}

PluginStep::~PluginStep() {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Removes whatever is last, so steps must end in the reverse order of their start, as nested
  // scopes do.
  State().steps.pop_back();
}

}  // namespace zt::hostcore
