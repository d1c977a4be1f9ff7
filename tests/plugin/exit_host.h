// What exit_host and its test agree on.
#pragma once

#include <cstddef>

namespace exithost {

// The code the exit run hands ExitProcess.
constexpr unsigned kExitCode = 7;
// The client keeps a copy of the table: large enough to stand out of any
// noise of the heap.
constexpr std::size_t kTableBytes = 4u << 20;

}  // namespace exithost
