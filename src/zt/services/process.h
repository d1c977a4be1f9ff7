// Starting other programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

// Starts the command line as a new process that inherits no handles and runs
// in `directory` (left out: the current directory). Show modes: 1 hidden, 2 normal (the default),
// 3 minimised, 4 maximised, 5 normal without activation, 6 minimised without
// activation; above 6 counts as 6, 0 or below as 1. With `wait` it returns
// once the process has ended, otherwise once it is ready for input but after
// 1000 ms at most. Returns whether the process was started.
bool RunProgram(const std::string& commandLine, bool wait,
                std::optional<int> showMode = std::nullopt,
                const std::optional<std::string>& directory = std::nullopt);

enum class BoundedRun {
  NotStarted,
  Ended,    // ended within the limit
  Stopped,  // still running at the limit, so it was ended
};

// For a program that may never end on its own: starts the command line as
// above with its window hidden and waits until it ends, but at most
// `limitMs`; a process still running then is terminated, and the call
// returns once it is gone, so the files it held are free again.
BoundedRun RunHiddenWithin(const std::string& commandLine, uint32_t limitMs);

}  // namespace zt
