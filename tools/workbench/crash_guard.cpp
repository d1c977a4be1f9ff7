/*
 * Turns an unhandled exception into one error line and the exit code kExitCrash. InstallCrashGuard
 * registers ReportCrash with the system; PluginStep objects keep currentStep up to date, and the
 * report reads it to say whether the plug-in or the workbench itself was at work.
 */
#include "crash_guard.h"

#include <windows.h>

#include "console.h"
#include "exit_codes.h"

namespace workbench {
namespace {

std::string currentStep;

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

// "in name.dll+0x1234" for an address inside a loaded module.
std::string Where(void* address) {
  HMODULE module = nullptr;
  // The first flag makes the call take an address instead of a module name; the second leaves the
  // module's reference count alone, so there is nothing to release afterwards.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<const char*>(address), &module)) {
    return "";
  }
  char path[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameA(module, path, sizeof path);
  std::string name(path, n);
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
  // name.
  name = name.substr(name.find_last_of("\\/") + 1);
  // The offset is counted from the load address: 0x10001234 in a module loaded at 0x10000000 gives
  // 0x1234.
  return " in " + name + "+" +
         Hex(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(module));
}

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD& record = *info->ExceptionRecord;
  std::string name = "exception";
  for (const auto& known : kExceptionNames) {
    if (known.code == record.ExceptionCode) name = known.name;
  }
  std::string who = currentStep.empty() ? "the workbench crashed"
                                        : "the plug-in crashed while " + currentStep;
  Complain(who + ": " + name + " (" + Hex(record.ExceptionCode) + ") at " +
           Hex(reinterpret_cast<uintptr_t>(record.ExceptionAddress)) +
           Where(record.ExceptionAddress));
  // Nothing of the plug-in may run any more, not even its unload.
  TerminateProcess(GetCurrentProcess(), kExitCrash);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void InstallCrashGuard() {
  // No error boxes from the system either: they would wait for a click.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(&ReportCrash);
}

// Steps nest: the outer step's text is kept here and put back by the destructor, so steps must end
// in the reverse order of their start.
PluginStep::PluginStep(std::string what) : previous_(std::move(currentStep)) {
  currentStep = std::move(what);
}

PluginStep::~PluginStep() { currentStep = std::move(previous_); }

}  // namespace workbench
