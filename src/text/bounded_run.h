// Running a program that may never end on its own.
#pragma once

#include <cstdint>
#include <string>

namespace zt {

enum class BoundedRun {
  NotStarted,
  Ended,    // ended within the limit
  Stopped,  // still running at the limit, so it was ended
};

// Starts the command line as a new process with its window hidden (no handle
// inheritance, current directory inherited) and waits until it ends, but at
// most `limitMs`; a process still running then is terminated, and the call
// returns once it is gone, so the files it held are free again.
BoundedRun RunHiddenWithin(const std::string& commandLine, uint32_t limitMs);

}  // namespace zt
