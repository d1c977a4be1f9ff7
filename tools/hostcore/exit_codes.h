// The workbench's exit codes, one table for the program and its help.
#pragma once

namespace zt::hostcore {

// These numbers are what the calling process sees, so renumbering one breaks scripts that test for
// it. The crash guard uses kExitCrash for both crashes and aborts.
enum ExitCode : int {
  kExitDone = 0,
  kExitFailed = 1,
  kExitUsage = 2,
  kExitCrash = 3,
  kExitTimeLimit = 4,
  kExitPluginEnded = 5,
};

struct ExitCodeMeaning {
  ExitCode code;
  const char* meaning;
};

// Nothing ties this table to the enum at compile time, so a new code needs its row added by hand.
inline constexpr ExitCodeMeaning kExitCodes[] = {
    {kExitDone, "every command and message of the session succeeded"},
    {kExitFailed, "a command or message failed (the session went on, typed or piped)"},
    {kExitUsage, "a usage error: an unknown option or command, a missing or wrong argument"},
    {kExitCrash, "the plug-in crashed, threw a C++ exception or aborted"},
    {kExitTimeLimit, "an entry point did not return within the time limit (--time-limit)"},
    {kExitPluginEnded, "the plug-in ended the process itself (ExitProcess, exit)"},
};

}  // namespace zt::hostcore
